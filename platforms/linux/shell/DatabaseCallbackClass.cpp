/*
 * Judges the errors of a database script while it runs and keeps its final error count. For each
 * failing statement the error callback may mark the error handled, and it lets the script go on in
 * either case. The completion callback then copies the count from the parameters it is given.
 */
#include "shell/DatabaseCallbackClass.h"

#include <cctype>
#include <string>

#include "IO/DatabaseManager.h"

namespace ZelvoPlatform {

namespace {

const int kGeneralSQLError = 1;  // SQLITE_ERROR

// Where the statement's first word starts, past white space and comments.
size_t firstWord(const std::string& statement) {
  size_t at = 0;
  while (at < statement.size()) {
    if (std::isspace(static_cast<unsigned char>(statement[at]))) {
      // Each branch moves past one space or one comment, so mixed runs are skipped in turn: for
      // "-- x\nALTER" the result is 5. An unclosed comment gives the statement's length, meaning
      // no word.
      ++at;
    } else if (statement.compare(at, 2, "--") == 0) {
      const size_t end = statement.find('\n', at);
      at = end == std::string::npos ? statement.size() : end + 1;
    } else if (statement.compare(at, 2, "/*") == 0) {
      const size_t end = statement.find("*/", at + 2);
      at = end == std::string::npos ? statement.size() : end + 2;
    } else {
      break;
    }
  }
  return at;
}

bool beginsWithWord(const std::string& statement, const char* word) {
  const size_t at = firstWord(statement);
  const std::string text(word);
  if (statement.compare(at, text.size(), text) != 0) return false;
  // The word must end here, so "CREATED" does not count as "CREATE". The comparison is
  // case-sensitive.
  const size_t after = at + text.size();
  return after == statement.size() || std::isspace(static_cast<unsigned char>(statement[after]));
}

}  // namespace

void DatabaseCallbackClass::databaseErrorCallback(void* data) {
  Orvane::SQLErrorCallbackParameters* error = static_cast<Orvane::SQLErrorCallbackParameters*>(data);
  // A step run again finds its columns and tables made already; that is no failure of the step.
  if (error->errorCode == kGeneralSQLError &&
      (beginsWithWord(error->statement, "ALTER") || beginsWithWord(error->statement, "CREATE")))
    error->errorHandled = true;
  // Set for unhandled errors too: one failing statement does not stop those after it.
  error->continueAfterError = true;
}

void DatabaseCallbackClass::databaseCompletedCallback(void* data) {
  errorCount = static_cast<Orvane::SQLFinishedCallbackParameters*>(data)->errorCount;
}

}  // namespace ZelvoPlatform
