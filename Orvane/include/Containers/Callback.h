// The engine's completion mechanism: an operation that reports back later takes a SharedPtr<Callback> and
// calls invoke with the address of a record on its own stack. The callee must not keep that pointer.
#pragma once

namespace Orvane {

class Callback {
public:
  typedef void (*Function)(void* data);

  explicit Callback(Function function = nullptr) : mFunction(function) {}
  virtual ~Callback();

  // Calls the function with data; a callback without a function does nothing.
  virtual void invoke(void* data);

protected:
  Function mFunction;
};

}  // namespace Orvane
