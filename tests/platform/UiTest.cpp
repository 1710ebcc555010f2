/*
 * Checks the UI components and the functions that work on them: layout, clicks, hit testing,
 * lookup by action and text entry. Tests start from a canvas holding one panel and add buttons or
 * fields to it or beside it. A click goes from the button, through its action name, to the target
 * object, where a Probe writes to the shared log, so the log shows that the action ran and not
 * merely that the click was accepted.
 */
#include "EngineFixture.hpp"
#include "platform/Ui.hpp"

namespace enginetest {
namespace {

class UiTest : public SceneTest {
 protected:
  UiTest() {
    canvas.AddComponent<eng::UiCanvas>();
    panel.AddComponent<eng::UiRect>().SetStretch(20, 100, 20, 60);  // 20..520 × 100..900
    gm.AddComponent<Probe>(&log);
    scene.Awake();
  }
  // center is an offset from the middle of the parent, and positive y goes down. In the panel,
  // whose middle is (270, 500), an offset of {0, 50} gives a box of 220..320 × 530..570.
  eng::UiButton& Button(const char* name, eng::GameObject& parent, core::Vec2 center, const char* action = "Probe.Ping") {
    eng::GameObject& object = scene.CreateObject(name, "", &parent);
    object.AddComponent<eng::UiRect>().SetBox({0.5f, 0.5f}, center, {100, 40});
    auto& button = object.AddComponent<eng::UiButton>();
    button.action = action;
    button.target = &gm;
    return button;
  }

  // Initialised in the order declared: panel takes canvas as its parent, so it must stay below it.
  eng::GameObject& gm = scene.CreateObject("GM");
  eng::GameObject& canvas = scene.CreateObject("Canvas");
  eng::GameObject& panel = scene.CreateObject("Panel", "", &canvas);
};

TEST_F(UiTest, RectanglesComposeTheAnchorChainToTheCanvas) {
  EXPECT_EQ(eng::ComputeRect(canvas).w, 540);
  const eng::PixelRect inner = eng::ComputeRect(panel);
  EXPECT_EQ(inner.x, 20);
  EXPECT_EQ(inner.y, 100);
  EXPECT_EQ(inner.w, 500);
  EXPECT_EQ(inner.h, 800);
  eng::UiButton& button = Button("B", panel, {0, -50});
  // The panel's middle is 20 + 250 = 270 across and 100 + 400 = 500 down; the offset moves the
  // centre to (270, 450), and half the size takes the corner to (220, 430).
  const eng::PixelRect box = eng::ComputeRect(button.gameObject());
  EXPECT_EQ(box.x, 20 + 250 - 50);
  EXPECT_EQ(box.y, 100 + 400 - 50 - 20);
  EXPECT_EQ(box.w, 100);
  EXPECT_EQ(box.h, 40);
  // A plain grouping object without a rectangle takes its parent's.
  eng::GameObject& group = scene.CreateObject("Group", "", &panel);
  EXPECT_EQ(eng::ComputeRect(group).w, 500);
}

TEST_F(UiTest, ClickRunsTheActionOnlyWhenInteractableAndShown) {
  struct Case {
    bool interactable, panelShown;
    bool runs;
  };
  const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  eng::UiButton& button = Button("B", panel, {});
  for (const Case& c : cases) {
    log.clear();
    button.interactable = c.interactable;
    panel.SetActive(c.panelShown);
    EXPECT_EQ(button.Click(), c.runs) << "interactable " << c.interactable << ", shown " << c.panelShown;
    EXPECT_EQ(Only("Ping").size(), c.runs ? 1u : 0u);
  }
}

TEST_F(UiTest, ClickWithoutATargetRunsOnTheButtonsOwnObject) {
  eng::UiButton& button = Button("B", panel, {});
  // With the target empty the action goes to the object that holds the button, so the log line
  // carries the name B and not GM.
  button.target.Reset();
  button.gameObject().AddComponent<Probe>(&log);
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(Only("Ping"), Lines{"B.Ping"});
  button.action = "Probe.Missing";
  EXPECT_FALSE(button.Click()) << "an action nobody has does not run";
}

TEST_F(UiTest, TheTopmostInteractableShownButtonTakesThePoint) {
  eng::UiButton& below = Button("Below", panel, {});
  eng::UiButton& above = Button("Above", panel, {20, 0});
  const float x = 270, y = 500;  // inside both
  EXPECT_EQ(eng::ButtonAt(scene, x, y), &above) << "later in the hierarchy draws on top";
  above.interactable = false;
  EXPECT_EQ(eng::ButtonAt(scene, x, y), &below);
  above.interactable = true;
  above.gameObject().SetActive(false);
  EXPECT_EQ(eng::ButtonAt(scene, x, y), &below);
  EXPECT_EQ(eng::ButtonAt(scene, 5, 5), nullptr);
}

TEST_F(UiTest, AFingertipBesideASmallButtonReachesItButNeverTakesADrawnOne) {
  eng::UiButton& upper = Button("Upper", panel, {0, 0});   // 220..320 × 480..520
  eng::UiButton& lower = Button("Lower", panel, {0, 50});  // 220..320 × 530..570
  constexpr float kReach = 61;                             // grown to 61 px tall about each centre
  struct Case {
    float y, reach;
    eng::UiButton* hit;
  };
  // At 475 the point is 5 px above the upper button and counts only with a reach. The grown boxes
  // span 469.5..530.5 and 519.5..580.5, so 524 and 527 lie in both and the nearer button wins: 24
  // px against 26 from the centres, then 27 against 23. At 532 the point is on the lower button as
  // drawn, and 445 is outside both.
  for (const Case& c : {Case{475, kReach, &upper}, Case{475, 0, nullptr}, Case{524, kReach, &upper},
                        Case{527, kReach, &lower}, Case{532, kReach, &lower}, Case{445, kReach, nullptr}})
    EXPECT_EQ(eng::ButtonAt(scene, 270, c.y, c.reach), c.hit) << "y " << c.y << ", reach " << c.reach;
  // A surface that blocks clicks above stops the reach too.
  eng::GameObject& cover = scene.CreateObject("Cover", "", &canvas);
  cover.AddComponent<eng::UiRect>().SetStretch();
  cover.AddComponent<eng::UiImage>().blocksClicks = true;
  EXPECT_EQ(eng::ButtonAt(scene, 270, 475, kReach), nullptr);
}

TEST_F(UiTest, AModalPanelTakesTheClicksMeantForButtonsBehindIt) {
  eng::UiButton& behind = Button("Behind", panel, {});
  eng::GameObject& dialog = scene.CreateObject("Dialog", "", &canvas);
  dialog.AddComponent<eng::UiRect>().SetStretch();
  dialog.AddComponent<eng::UiImage>().blocksClicks = true;
  // The dialog fills the canvas, whose middle is 480 down, so this button is centred at 680 and
  // not at 700 as it would be in the panel.
  eng::UiButton& onDialog = Button("Yes", dialog, {0, 200});
  const float x = 270, y = 500;  // over the button behind the dialog
  EXPECT_EQ(eng::ButtonAt(scene, x, y), nullptr);
  EXPECT_EQ(eng::ButtonAt(scene, x, 680), &onDialog);  // the dialog's own button, centred 200 px lower
  dialog.SetActive(false);
  EXPECT_EQ(eng::ButtonAt(scene, x, y), &behind);
}

TEST_F(UiTest, FindButtonByActionPrefersAShownButtonAndStillFindsAHiddenOne) {
  eng::GameObject& dialog = scene.CreateObject("Dialog", "", &canvas);
  eng::UiButton& hidden = Button("Yes", dialog, {}, "GMMove.ExitYes");
  dialog.SetActive(false);
  EXPECT_EQ(eng::FindButtonByAction(scene, "GMMove.ExitYes"), &hidden);
  EXPECT_FALSE(hidden.Click());
  eng::UiButton& shown = Button("Yes2", panel, {}, "GMMove.ExitYes");
  EXPECT_EQ(eng::FindButtonByAction(scene, "GMMove.ExitYes"), &shown);
  EXPECT_EQ(eng::FindButtonByAction(scene, "GMMove.Nothing"), nullptr);
}

TEST_F(UiTest, DecimalFieldAdmitsALeadingMinusDigitsAndOnePoint) {
  struct Case {
    const char* before;
    const char* typed;
    const char* after;
  };
  // Characters are judged one by one, and a refused one is skipped without ending the input: a
  // minus counts only in first place, a second point is dropped, and the field stops at 12
  // characters. The last literal is split because a hex escape would otherwise take the 3 that
  // follows as another digit of its own.
  const Case cases[] = {
      {"", "-12.5", "-12.5"},   {"", "1-2", "12"},          {"", "1.2.3", "1.23"},
      {"", "abc 4,5", "45"},    {"", "--1", "-1"},          {"", "1234567890123", "123456789012"},
      {"7", "-", "7"},          {"", "\xEA\xB4\x91" "3", "3"},  // Hangul is not a digit
  };
  eng::GameObject& object = scene.CreateObject("Warp");
  auto& field = object.AddComponent<eng::UiTextField>();
  for (const Case& c : cases) {
    field.text = c.before;
    field.Type(c.typed);
    EXPECT_EQ(field.text, c.after) << "'" << c.before << "' + '" << c.typed << "'";
  }
}

TEST_F(UiTest, TextFieldRunsOnChangeAfterEveryChange) {
  eng::GameObject& object = scene.CreateObject("Warp");
  auto& field = object.AddComponent<eng::UiTextField>();
  field.onChange = "Probe.Ping";
  field.target = &gm;
  EXPECT_FALSE(field.Type("x"));
  EXPECT_TRUE(Only("Ping").empty());
  EXPECT_TRUE(field.Type("12"));
  EXPECT_TRUE(field.Backspace());
  EXPECT_EQ(field.text, "1");
  // The same text again is no change and runs nothing. The three Pings come from Type("12"), which
  // counts once for its two characters, from Backspace and from the next SetText.
  field.SetText("1");
  field.SetText("99");
  EXPECT_EQ(Only("Ping").size(), 3u) << "typing, erasing and a changed SetText";

  field.decimalOnly = false;
  field.maxLength = 3;
  field.SetText("");
  field.Type("\xEC\x9A\xB4\xEC\x84\x9D!?");  // two Hangul syllables and two marks: three fit
  EXPECT_EQ(field.text, "\xEC\x9A\xB4\xEC\x84\x9D!");
  field.Backspace();
  field.Backspace();
  EXPECT_EQ(field.text, "\xEC\x9A\xB4") << "backspace removes whole characters";
}

}  // namespace
}  // namespace enginetest
