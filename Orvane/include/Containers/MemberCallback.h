// A Callback bound to one method of one object. The object is not owned: it must outlive every request
// that still holds the callback, or unbind the callback before it goes.
#pragma once

#include "Containers/Callback.h"

namespace Orvane {

template <class T>
class MemberCallback : public Callback {
public:
  typedef void (T::*Method)(void* data);

  MemberCallback(T* object, Method method) : Callback(nullptr), mObject(object), mMethod(method) {}

  void invoke(void* data) override {
    if (mMethod && mObject) (mObject->*mMethod)(data);
  }

  // Drops the object: requests still holding the callback then reach nothing.
  void unbind() { mObject = nullptr; }

private:
  T* mObject;
  Method mMethod;
};

}  // namespace Orvane
