#pragma once
// Stand-ins for the application's Java classes on a desktop, registered with the Java bridge:
// adverts and the leaderboard write a log line saying what the phone would show; the share
// dialog likewise. "updateUserName" is the ranking-name check: a non-empty name is accepted
// (result 1), an empty one refused (result -1), and the result comes back on the next frame
// through the sink the application registers, as the phone's message-box result does. The
// runtime never calls into the application itself.
#include <functional>

namespace rt {

class DesktopJavaSide {
 public:
  static constexpr const char* kGameClass = "com/quillmoor/Vellanor/Vellanor";
  static constexpr const char* kShareClass = "com/quillmoor/Tarvelle/Tarvelle";

  // Registers every stand-in (again after the registry was cleared).
  static void install();
  // Receives each name-check result; null drops them (with a log line).
  static void setResultSink(std::function<void(int result)> sink);
  // Results waiting for the next frame.
  static size_t pendingResults();
};

}  // namespace rt
