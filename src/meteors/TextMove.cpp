#include "meteors/TextMove.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

// Runs whether or not the run is live, so a text fades on behind the shop or a quest dialog.
void TextMove::OnFixedStep() {
  if (LifeTime > 0) {
    LifeTime -= scene().DeltaTime();
    if (eng::WorldText* text = Txt_Alp.Get()) text->color.a = LifeTime;
    return;
  }
  if (!Using) return;
  Using = false;
  gameObject().SetActive(false);
}
