#pragma once

#include "platform/win32/win32_api.h"

#include "shell/instance_lock.h"

namespace nq::win32 {

// One copy per user session, through a named mutex: a later copy finds it taken and
// asks the first copy's keypad window to show itself.
class NamedMutexLock : public InstanceLock {
  public:
    static constexpr const wchar_t* kMutexName = L"Local\\Numquill.SingleInstance";

    NamedMutexLock() = default;
    ~NamedMutexLock() override;
    NamedMutexLock(const NamedMutexLock&) = delete;
    NamedMutexLock& operator=(const NamedMutexLock&) = delete;

    bool Acquire() override;
    bool AskFirstToShow() override;

  private:
    HANDLE mutex = nullptr;
};

}  // namespace nq::win32
