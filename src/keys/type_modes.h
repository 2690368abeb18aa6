#pragma once

namespace nq {

// The typing modes, in the order the NumLock key cycles them.
enum TypeModeValue : int {
    kMultiTap = 0,
    kSingleTap = 1,
    kSingleTapPlus = 2,
    kNumbers = 3,
    kOff = 4,
    kNextMode = 99,  // request: the next mode in order
};

// Where the mode in force can be read, for those below the mode switch that only ask.
class TypeModeQuery {
  public:
    virtual ~TypeModeQuery() = default;
    virtual int GetTypeMode() const = 0;
};

}  // namespace nq
