#pragma once
#include <cstdint>
#include <iosfwd>

namespace eng {
class Scene;
}

namespace app {

struct RunFacts;

// One device frame as the session runs it.
struct Frame {
  uint64_t index = 0;        // frames the session ran before this one; 0 is the start-up frame
  double seconds = 0;        // its length on the device clock
  double deviceSeconds = 0;  // the device clock: where the frame starts (BeforeFrame), ends (AfterFrame)
};

// Runs beside the frames of a session (Session::Step): the script, the autoplayer and the replayed
// input give the frame its input in BeforeFrame; the recorder writes down what the frame is about to
// see; the checks and the report look at the state in AfterFrame. Finish runs once, at the end, after
// the state was saved and hashed and the summary written.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // Once the device's own input (the window's events) is in, right before Scene::Frame.
  virtual void BeforeFrame(eng::Scene& scene, const Frame& frame) = 0;
  // Right after Scene::Frame, once the device has shown the frame and moved its clock on.
  virtual void AfterFrame(eng::Scene&, const Frame&) {}
  // At the end: writes what it kept (the report, the recording's end) and says how it went; its exit
  // code (0: all well), after a message on `err` otherwise.
  virtual int Finish(const RunFacts&, std::ostream& /*out*/, std::ostream& /*err*/) { return 0; }
};

}  // namespace app
