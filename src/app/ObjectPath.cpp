/*
 * Turns an object of the scene into a text path and finds an object again from such a path.
 * ObjectPath climbs from the object to its root; ObjectAtPath goes down from the roots through the
 * steps StepsOf reads. Both count ranks over the list from Siblings, so its filter and order have
 * to suit both, and a path with a rank holds only while the siblings of that name keep their
 * order.
 */
#include "app/ObjectPath.hpp"

#include <optional>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

namespace app {

namespace {

// The objects beside this one: its parent's children, or the scene's roots.
std::vector<eng::GameObject*> Siblings(const eng::Scene& scene, const eng::GameObject* parent) {
  std::vector<eng::GameObject*> siblings;
  if (parent != nullptr) {
    for (eng::GameObject* child : parent->children())
      if (!child->isTemplate()) siblings.push_back(child);
    return siblings;
  }
  for (eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (object->parent() == nullptr && !object->isTemplate()) siblings.push_back(object);
  return siblings;
}

std::string Escaped(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '/' || c == '#' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// One step of a path: the name, and its rank among the siblings of that name (1 the first).
struct Step {
  std::string name;
  size_t rank = 1;
};

// Splits a path into its steps; none when it is malformed.
std::optional<std::vector<Step>> StepsOf(std::string_view path) {
  // Starts with one empty step, so back() is valid at once; an empty path leaves that name empty
  // and is refused.
  std::vector<Step> steps(1);
  bool inRank = false;
  std::string rank;
  auto endStep = [&]() -> bool {
    if (inRank) {
      // At most six digits keep stoul from throwing; a second '#' ends up in the rank and fails
      // the digit test.
      if (rank.empty() || rank.size() > 6 || rank.find_first_not_of("0123456789") != std::string::npos) return false;
      steps.back().rank = std::stoul(rank);
      // ObjectPath writes the first of a name without a rank, so "Row#1" counts as malformed.
      if (steps.back().rank < 2) return false;
    }
    inRank = false;
    rank.clear();
    return !steps.back().name.empty();
  };
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\' && i + 1 < path.size()) {
      (inRank ? rank : steps.back().name) += path[++i];
    } else if (c == '/') {
      if (!endStep()) return std::nullopt;
      steps.emplace_back();
    } else if (c == '#' && !inRank) {
      inRank = true;
    } else {
      (inRank ? rank : steps.back().name) += c;
    }
  }
  // The last step has no '/' behind it; "A/" ends here on an empty name and is refused.
  if (!endStep()) return std::nullopt;
  return steps;
}

}  // namespace

std::string ObjectPath(const eng::GameObject& object) {
  const eng::Scene& scene = object.scene();
  std::string path;
  for (const eng::GameObject* at = &object; at != nullptr; at = at->parent()) {
    // Among the children Row, Other, Row the last gets rank 2 and becomes "Row#2"; the first stays
    // "Row".
    size_t rank = 0, count = 0;
    for (const eng::GameObject* sibling : Siblings(scene, at->parent())) {
      if (sibling->name() != at->name()) continue;
      ++count;
      if (sibling == at) rank = count;
    }
    std::string step = Escaped(at->name());
    if (rank > 1) step += '#' + std::to_string(rank);
    path = path.empty() ? step : step + '/' + path;
  }
  return path;
}

eng::GameObject* ObjectAtPath(const eng::Scene& scene, std::string_view path) {
  const auto steps = StepsOf(path);
  if (!steps) return nullptr;
  // Null makes Siblings list the roots, which is where the first step is looked up.
  eng::GameObject* at = nullptr;
  for (const Step& step : *steps) {
    eng::GameObject* found = nullptr;
    size_t count = 0;
    for (eng::GameObject* sibling : Siblings(scene, at))
      if (sibling->name() == step.name && ++count == step.rank) {
        found = sibling;
        break;
      }
    if (found == nullptr) return nullptr;
    at = found;
  }
  return at;
}

}  // namespace app
