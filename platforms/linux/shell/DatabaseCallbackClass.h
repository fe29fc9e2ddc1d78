// DatabaseCallbackClass: the receiver of one upgrade script's run. It tolerates the failures a
// script that is run a second time is expected to give (a column or table that exists already)
// and keeps the number of the others once the run has finished.
#pragma once

namespace ZelvoPlatform {

class DatabaseCallbackClass {
public:
  // SQLErrorCallbackParameters of one failing statement.
  void databaseErrorCallback(void* data);
  // SQLFinishedCallbackParameters at the end of the run.
  void databaseCompletedCallback(void* data);

  int errorCount = 0;  // counted failures of the last run
};

}  // namespace ZelvoPlatform
