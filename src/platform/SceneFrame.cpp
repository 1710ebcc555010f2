#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/Scene.hpp"
#include "platform/DurableFile.hpp"
#include "platform/IdentityParents.hpp"
#include "platform/SceneImpl.hpp"
#include "platform/Ui.hpp"

namespace eng {

namespace {

// Frame and FixedStep are not reentrant: their passes walk the scene's indexes.
class RunningGuard {
 public:
  RunningGuard(bool& running, const char* what) : running_(running) {
    if (running_) throw std::logic_error(std::string(what) + " was called from inside a hook; call it from the main loop");
    running_ = true;
  }
  ~RunningGuard() { running_ = false; }
  RunningGuard(const RunningGuard&) = delete;
  RunningGuard& operator=(const RunningGuard&) = delete;

 private:
  bool& running_;
};

// The items of an index's live entries, copied by position (a branch per entry mispredicts when pooled
// copies come and go): the first ones of `into`, which keeps its room from pass to pass.
template <class T>
std::span<T* const> LiveItems(const OrderedIndex<T>& index, std::vector<T*>& into) {
  const auto& entries = index.Entries();
  if (into.size() < entries.size()) into.resize(entries.size());
  size_t count = 0;
  for (const auto& entry : entries) {
    into[count] = entry.item;
    count += entry.live ? 1 : 0;
  }
  return {into.data(), count};
}

}  // namespace

void Scene::Frame(double realSeconds) {
  RunningGuard guard(impl_->running, "Scene::Frame");
  if (!(realSeconds >= 0) || !std::isfinite(realSeconds)) realSeconds = 0;
  deltaTime_ = static_cast<float>(realSeconds * timeScale_);
  DeliverBackToOverlay(*this);
  impl_->RunPendingStarts();

  impl_->accumulator += realSeconds * timeScale_;
  int steps = 0;
  while (impl_->accumulator >= kFixedStep && steps < kMaxFixedStepsPerFrame && timeScale_ > 0) {
    impl_->accumulator -= kFixedStep;
    impl_->RunFixedStep();
    ++steps;
  }
  // The rest of a long stall is dropped; so is what was due when a step paused the game.
  if (impl_->accumulator >= kFixedStep || timeScale_ == 0) impl_->accumulator = 0;

  deltaTime_ = static_cast<float>(realSeconds * timeScale_);
  impl_->RunHooks(impl_->frameHooks, &Behaviour::OnFrame);
  impl_->AdvanceAnimators(deltaTime_);
  if (services_->gameServices != nullptr) services_->gameServices->Pump(realSeconds);
  impl_->ProcessDestroys();
  impl_->FlushPrefs();
  services_->input.EndFrame();
  ++frames_;
}

double Scene::StepLeftover() const {
  return impl_->accumulator;
}

void Scene::SetStepLeftover(double seconds) {
  impl_->accumulator = std::isfinite(seconds) && seconds > 0 && seconds < kFixedStep ? seconds : 0;
}

void Scene::FixedStep() {
  RunningGuard guard(impl_->running, "Scene::FixedStep");
  impl_->RunFixedStep();
}

void Scene::Impl::RunFixedStep() {
  scene.deltaTime_ = kFixedStep;
  RunPendingStarts();
  RunHooks(fixedStepHooks, &Behaviour::OnFixedStep);
  MoveBodies(kFixedStep);
  triggers.Step(colliders.Entries());
  RunPendingStarts();
  DeliverTriggerEvents();
  ++scene.fixedSteps_;
}

void Scene::Impl::RunPendingStarts() {
  // An OnStart may bring more objects into play: they start in the next round.
  while (!pendingStart.empty()) {
    startBatch.clear();
    for (const SlotRef& ref : pendingStart)
      if (GameObject* object = Resolve(ref.slot, ref.generation)) startBatch.push_back(object);
    pendingStart.clear();
    std::sort(startBatch.begin(), startBatch.end(),
              [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
    startBatch.erase(std::unique(startBatch.begin(), startBatch.end()), startBatch.end());
    for (GameObject* object : startBatch) {
      for (size_t i = 0; i < object->components_.size() && object->inPlay_; ++i) {
        Component* component = object->components_[i].get();
        if (!IsBehaviour(*component)) continue;
        auto* behaviour = static_cast<Behaviour*>(component);
        if (!behaviour->created_ || behaviour->started_) continue;
        behaviour->started_ = true;
        behaviour->OnStart();
      }
    }
  }
}

void Scene::Impl::RunHooks(const OrderedIndex<Behaviour>& overriding, void (Behaviour::*hook)()) {
  // A snapshot: hooks activate, deactivate and create objects while the pass runs. Objects stay alive
  // until the end of the frame, so every entry's behaviour is still there; its object may have left play.
  for (Behaviour* behaviour : LiveItems(overriding, hookSnapshot))
    if (behaviour->started_ && behaviour->gameObject().inPlay_) (behaviour->*hook)();
}

void Scene::Impl::MoveBodies(float dt) {
  IdentityParents parents;
  for (const auto& entry : bodies.Entries()) {
    if (!entry.live) continue;
    const Body& body = *entry.item;
    GameObject& object = body.gameObject();
    Transform& transform = object.transform_;
    const bool moves = body.velocity != core::Vec3{};
    if (!moves && body.angularVelocity == 0) continue;
    // Under identity parents moving the local position is moving the world position, to the bit.
    const bool identity = parents.Of(object);
    // A body that moves its children's parent may change the answer for them.
    if (!object.children().empty()) parents.Moved(object);
    if (moves) {
      if (identity) transform.localPosition += body.velocity * dt;
      else transform.SetPosition(transform.Position() + body.velocity * dt);
    }
    if (body.angularVelocity != 0) {
      // Under identity parents the world rotation is the local one plus zeros: adding a turn that is
      // not zero, and setting back a result that is not zero, is the local rotation's own sum.
      const float turn = body.angularVelocity * dt;
      const bool local = identity && turn != 0;
      float degrees = (local ? transform.localRotation : transform.Rotation()) + turn;
      // Kept within one turn so that a long spin does not eat the float's precision.
      if (std::abs(degrees) >= 360) degrees = std::fmod(degrees, 360.0f);
      if (local && degrees != 0) transform.localRotation = degrees;
      else transform.SetRotation(degrees);
    }
  }
}

void Scene::Impl::DeliverTriggerEvents() {
  using Kind = TriggerWorld::EventKind;
  // Delivers to every started behaviour of the receiver while both sides stay in play (an exit needs
  // only the receiver); an earlier callback may have deactivated or destroyed either.
  auto deliver = [](GameObject& receiver, Collider& other, Kind kind) {
    for (size_t i = 0; i < receiver.components_.size(); ++i) {
      if (!LiveInPlay(receiver) || (kind != Kind::Exit && !LiveInPlay(other.gameObject()))) return;
      Component* component = receiver.components_[i].get();
      if (!IsBehaviour(*component)) continue;
      auto* behaviour = static_cast<Behaviour*>(component);
      if (!behaviour->started_ || (behaviour->hooks_ & Behaviour::kTriggerHooks) == 0) continue;
      switch (kind) {
        case Kind::Enter: behaviour->OnTriggerEnter(other); break;
        case Kind::Stay: behaviour->OnTriggerStay(other); break;
        case Kind::Exit: behaviour->OnTriggerExit(other); break;
      }
    }
  };
  for (const TriggerWorld::Event& event : triggers.Events()) {
    GameObject& a = event.a->gameObject();
    GameObject& b = event.b->gameObject();
    if (event.kind != Kind::Exit) {
      if (!LiveInPlay(a) || !LiveInPlay(b)) continue;
      if (event.kind == Kind::Enter) triggers.MarkHeard(event.pair);
      else if (!triggers.Heard(event.pair)) continue;
    }
    deliver(a, *event.b, event.kind);
    deliver(b, *event.a, event.kind);
  }
  triggers.ForgetUnheard();
}

void Scene::Impl::AdvanceAnimators(float dt) {
  // A snapshot: end events run game code.
  for (Animator* animator : LiveItems(animators, animatorSnapshot))
    if (animator->gameObject().inPlay_) animator->Advance(dt);
}

void Scene::Impl::FlushPrefs() {
  PrefStore* prefs = scene.services_->prefs;
  if (prefs == nullptr || !prefs->Dirty()) return;
  try {
    prefs->Flush();
    // A flush may wait for its interval: saving works again only once the values reached the disk.
    if (prefsFailing != 0 && !prefs->Dirty()) {
      scene.services_->messages.Line("saving works again; the progress is on disk");
      prefsFailing = 0;
    }
  } catch (const WriteError& error) {
    // The values stay in memory and dirty, so a later frame tries again; say so once, not every frame.
    if (prefsFailing == 0)
      scene.services_->messages.Line(std::string("progress is not being saved: ") + error.what() +
                                     "; the game goes on and keeps trying");
    prefsFailing = error.code() != 0 ? error.code() : EIO;
  } catch (const std::runtime_error& error) {
    if (prefsFailing == 0)
      scene.services_->messages.Line(std::string("progress is not being saved: ") + error.what() +
                                     "; the game goes on and keeps trying");
    prefsFailing = EIO;
  }
}

int Scene::SavingProblem() const {
  return impl_->prefsFailing;
}

}  // namespace eng
