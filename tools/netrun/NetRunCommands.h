// The subcommands of zelvo_netrun, one function each: the arguments after the subcommand's name;
// the result is the exit status (0 done, 1 failed, 2 usage error). Each library adds its own.
#pragma once

#include <string>
#include <vector>

namespace NetRun {

typedef std::vector<std::string> Arguments;

// Shared by every subcommand: the seconds a transfer may take before the program gives up.
extern double gTimeoutSeconds;

// The content library's transport.
int copy(const Arguments& arguments);
int fetch(const Arguments& arguments);
int reach(const Arguments& arguments);

// The asset-catalog client.
int catalog(const Arguments& arguments);

}  // namespace NetRun
