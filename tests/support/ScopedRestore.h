// Keeps a variable's value and puts it back when it goes: a fixture's member for each static it
// sets, so that the next test finds the value as it was.
#pragma once

namespace ZelvoTest {

template <typename T>
class ScopedRestore {
public:
  explicit ScopedRestore(T& variable) : mVariable(variable), mSaved(variable) {}
  ~ScopedRestore() { mVariable = mSaved; }
  ScopedRestore(const ScopedRestore&) = delete;
  ScopedRestore& operator=(const ScopedRestore&) = delete;

private:
  T& mVariable;
  T mSaved;
};

}  // namespace ZelvoTest
