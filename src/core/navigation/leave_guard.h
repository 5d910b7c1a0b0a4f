#pragma once

// A page that may hold back its own pop (unsent work): the router asks it first. A page that
// refuses usually asks the user and pops itself once they agree.
class LeaveGuard {
 public:
  virtual ~LeaveGuard() = default;
  virtual bool mayLeave() = 0;
};
