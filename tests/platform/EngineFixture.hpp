#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Physics.hpp"
#include "platform/Scene.hpp"

namespace enginetest {

// A behaviour that writes every hook it receives to a shared log as "Object.Hook" ("A.Enter(B)" for
// triggers), and may react to a hook through `react` (deactivate, destroy, spawn...).
class Probe : public eng::BehaviourOf<Probe> {
 public:
  static constexpr std::string_view kTypeName = "Probe";
  using Reaction = std::function<void(Probe& self, std::string_view hook, eng::Collider* other)>;

  explicit Probe(std::vector<std::string>* sink = nullptr, Reaction reaction = {})
      : log(sink), react(std::move(reaction)) {}

  std::vector<std::string>* log;
  Reaction react;
  float lastDelta = -1;

  void OnCreate() override { Note("Create"); }
  void OnStart() override { Note("Start"); }
  void OnFrame() override { Note("Frame"); }
  void OnFixedStep() override { Note("Fixed"); }
  void OnTriggerEnter(eng::Collider& other) override { Note("Enter", &other); }
  void OnTriggerStay(eng::Collider& other) override { Note("Stay", &other); }
  void OnTriggerExit(eng::Collider& other) override { Note("Exit", &other); }
  bool Invoke(std::string_view method) override {
    if (method != "Ping") return false;
    Note("Ping");
    return true;
  }

 private:
  void Note(std::string_view hook, eng::Collider* other = nullptr) {
    lastDelta = scene().DeltaTime();
    if (log != nullptr) {
      std::string line = gameObject().name() + "." + std::string(hook);
      if (other != nullptr) line += "(" + other->gameObject().name() + ")";
      log->push_back(std::move(line));
    }
    if (react) react(*this, hook, other);
  }
};

class SceneTest : public ::testing::Test {
 protected:
  // Hook lines of one kind ("Fixed", "Enter"...), in order.
  std::vector<std::string> Only(std::string_view hook) const {
    std::vector<std::string> lines;
    for (const auto& line : log) {
      const auto dot = line.find('.');
      const std::string_view name = std::string_view(line).substr(dot + 1);
      if (name.substr(0, name.find('(')) == hook) lines.push_back(line);
    }
    return lines;
  }
  // One fixed step; returns the log lines it produced.
  std::vector<std::string> Step() {
    const size_t before = log.size();
    scene.FixedStep();
    return {log.begin() + static_cast<std::ptrdiff_t>(before), log.end()};
  }

  eng::Services services;
  eng::Scene scene{services};
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace enginetest
