#pragma once

namespace eng {
class Scene;
}

namespace app {

// Runs beside the frames of a session (a recorder, the long-run checks): the loop calls BeforeFrame
// once the frame's input is in, right before Scene::Frame, and AfterFrame right after it.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void BeforeFrame(const eng::Scene& scene, double frameSeconds) = 0;
  // `deviceSeconds`: the device clock after the frame.
  virtual void AfterFrame(double deviceSeconds) = 0;
};

}  // namespace app
