#pragma once
#include <string>
#include <string_view>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace app {

// A recording names the objects it acts on by their place in the scene, which survives objects added
// elsewhere: the names from the root down, joined by '/' ("Canvas/UI_Shop/ShopPanel/But_ShopClose").
// A name that its parent (or the scene's roots) holds more than once carries its rank among them
// ("Row#2" for the second "Row"); '/', '#' and '\' in a name are escaped with '\'.
std::string ObjectPath(const eng::GameObject& object);
// The object at that path (templates aside); none when the scene has none there.
eng::GameObject* ObjectAtPath(const eng::Scene& scene, std::string_view path);

}  // namespace app
