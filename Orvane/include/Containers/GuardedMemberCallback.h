// A member callback for requests that may outlive their object. The object owns a guard (a shared
// pointer to itself) and clears it in its destructor; an answer arriving after that reaches nobody,
// or only the orphan function, which releases what the answer hands over (a read buffer, say).
#pragma once

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"

namespace Orvane {

template <class T>
class GuardedMemberCallback : public Callback {
public:
  typedef void (*Orphan)(void* data);
  typedef void (T::*Method)(void* data);

  GuardedMemberCallback(const SharedPtr<T*>& guard, Method method, Orphan orphan = nullptr)
      : Callback(nullptr), mGuard(guard), mMethod(method), mOrphan(orphan) {}

  void invoke(void* data) override {
    T* object = mGuard ? *mGuard : nullptr;
    if (object != nullptr && mMethod != nullptr) {
      (object->*mMethod)(data);
      return;
    }
    if (mOrphan) mOrphan(data);
  }

  static SharedPtr<Callback> create(const SharedPtr<T*>& guard, Method method, Orphan orphan = nullptr) {
    return SharedPtr<Callback>(new GuardedMemberCallback<T>(guard, method, orphan));
  }

private:
  SharedPtr<T*> mGuard;
  Method mMethod;
  Orphan mOrphan;
};

}  // namespace Orvane
