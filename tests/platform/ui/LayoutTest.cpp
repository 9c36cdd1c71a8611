/*
 * Checks the canvas scale, the placing of rects, the grid, slider and scroll view, image sizes and
 * the loading of widgets from a template. Most tests build widgets on the fixture's canvas of 1080
 * x 1920 units, whose centre is the origin for the positions handed to Widget and Screen. Where a
 * test changes anchors, the display or a layout, it forces a canvas update before reading the
 * resulting places. Expected values are worked out by hand from the sizes given, so changing a
 * size means working them out again.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "UiFixture.h"

#include "platform/assets/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using namespace eng;

// The diagonal in pixels divided by the dpi picks the side to match: 750 / 100 = 7.5 in already
// counts as a tablet and matches the height. A dpi of 0 gives an endless diagonal, which lands on
// the tablet side too.
TEST(CanvasScalerMatch, PicksWidthOnPhonesAndHeightOnTablets) {
    struct Case {
        float w, h, dpi;
        float match;
    };
    const Case cases[] = {
        {1080, 1920, 440, 0}, // ~5.0 in
        {1536, 2048, 264, 1}, // ~9.7 in
        {450, 600, 100, 1}, // exactly 7.5 in
        {1080, 1920, 0, 1}, // no dpi: an endless diagonal
    };
    for (const Case& c : cases) {
        CanvasScaler s;
        s.MatchByDiagonal(CanvasScaler::DisplayDiagonalInches(c.w, c.h, c.dpi));
        EXPECT_EQ(s.matchWidthOrHeight(), c.match) << c.w << "x" << c.h << " at " << c.dpi;
    }
    EXPECT_NEAR(CanvasScaler::DisplayDiagonalInches(1080, 1920, 440), 5.006f, 0.01f);
}

TEST_F(UiFixture, ScalerFactorAndDisplaySettingsDriveTheCanvas) {
    EXPECT_EQ(Application::screenWidth(), 1080);
    EXPECT_EQ(Application::screenHeight(), 1920);
    EXPECT_FLOAT_EQ(Application::dpi(), 440.0f);
    EXPECT_FLOAT_EQ(CanvasScaler::DisplayDiagonalInches(), CanvasScaler::DisplayDiagonalInches(1080, 1920, 440));
    EXPECT_FLOAT_EQ(scaler->scaleFactor(), 1.0f);

    Application::SetScreenWidth(1536);
    Application::SetScreenHeight(2048);
    scaler->matchWidthOrHeight(0);
    EXPECT_NEAR(scaler->scaleFactor(), 1536.0f / 1080.0f, 1e-4f);
    scaler->matchWidthOrHeight(1);
    EXPECT_NEAR(scaler->scaleFactor(), 2048.0f / 1920.0f, 1e-4f);
    // Halfway is the geometric mean of the two factors: 1.4222 and 1.0667 give about 1.2317. Their
    // plain average, 1.2444, would fail this tolerance.
    scaler->matchWidthOrHeight(0.5f);
    EXPECT_NEAR(scaler->scaleFactor(), std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f), 1e-4f);

    // A half-size display: the canvas stays 1080 wide and a tap lands in canvas units.
    Application::SetScreenWidth(540);
    // Half the width gives a factor of 0.5, so one display pixel is two canvas units, and the
    // button's half width of 100 units is 50 pixels.
    Application::SetScreenHeight(960);
    scaler->matchWidthOrHeight(0);
    int clicks = 0;
    MakeButton("B", canvasObject, {0, 0}, {200, 200}, &clicks);
    Tap({270 + 45, 480}); // 90 canvas units right of centre: inside
    Tap({270 + 55, 480}); // 110: outside
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(canvas->canvasSize().x, 1080.0f, 1e-3f);
}

TEST_F(UiFixture, AnchorsPivotAndSizeDeltaPlaceRects) {
    // Top bar: stretched across the top, 150 high, 20 below the top edge.
    GameObject* bar = Widget("Bar", canvasObject, {0, 0}, {0, 0});
    RectTransform* r = Rect(bar);
    r->anchorMin({0, 1});
    r->anchorMax({1, 1});
    r->pivot({0.5f, 1});
    // Along a stretched axis the size is added to the distance between the anchors: 1080 - 40 =
    // 1040 wide. The vertical anchors coincide, so there 150 is the height itself.
    r->sizeDelta({-40, 150});
    r->anchoredPosition({0, -20});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(r->rect().size, glm::vec2(1040, 150));
    // Corner 0 is the bottom left and corner 1 the top left. With the pivot on the top edge, the
    // bar hangs from 1920 - 20 = 1900 down to 1750.
    auto corners = r->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 20, 1e-3);
    EXPECT_NEAR(corners[1].y, 1900, 1e-3); // top edge, display pixels
    EXPECT_NEAR(corners[0].y, 1750, 1e-3);

    // On a taller display the bar keeps to the top.
    Application::SetScreenHeight(2340);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(r->GetWorldCorners()[1].y, 2320, 1e-3);

    // A move through the plain transform is kept and read back as an anchored position.
    GameObject* coin = Widget("Coin", canvasObject, {100, 100}, {50, 50});
    coin->transform()->position({540 + 300, 1170 + 10, 0});
    // The update must take over the new position; laying out from the old anchored position would
    // put the coin back at 100, 100.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(coin->transform()->position().x, 840, 1e-3);
    EXPECT_NEAR(Rect(coin)->anchoredPosition().x, 300, 1e-3);
}

TEST_F(UiFixture, GridLayoutPlacesCellsRowByRow) {
    GameObject* grid = Widget("Grid", canvasObject, {0, 0}, {700, 600});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    // With the spacing, a cell takes 220 across and 110 down. Three columns hold the seven active
    // cells in three rows.
    g->m_CellSize = {200, 100};
    g->m_Spacing = {20, 10};
    g->m_Padding.m_Left = 10;
    g->m_Padding.m_Top = 5;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(Rect(Widget("C" + std::to_string(i), grid, {0, 0}, {1, 1})));
    Widget("Hidden", grid, {0, 0}, {1, 1})->SetActive(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(g->GridSize(), glm::ivec2(3, 3)) << "(700 - 10 + 20) / 220 fits three columns";
    // Cell centres relative to the grid's top-left corner.
    auto topLeft = [&](RectTransform* c) { return glm::vec2(c->localPosition()) - glm::vec2(-350, 300); };
    // Cells are placed by their centres, half a cell in from the padding, and y falls going down:
    // the first is at (110, -55), the fourth starts the second row at (110, -165).
    EXPECT_EQ(topLeft(cells[0]), glm::vec2(10 + 100, -(5 + 50)));
    EXPECT_EQ(topLeft(cells[2]), glm::vec2(10 + 2 * 220 + 100, -(5 + 50)));
    EXPECT_EQ(topLeft(cells[3]), glm::vec2(10 + 100, -(5 + 110 + 50)));
    EXPECT_EQ(cells[6]->rect().size, glm::vec2(200, 100));

    g->m_Constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->m_ConstraintCount = 2;
    g->m_StartCorner = GridLayoutGroup::Corner::UpperRight;
    // Places the cells right away, with no canvas update in between. Seven cells in two columns
    // make four rows, and the first cell now takes the right column, at 10 + 220 + 100 = 330.
    g->SetLayout();
    EXPECT_EQ(g->GridSize(), glm::ivec2(2, 4));
    EXPECT_EQ(topLeft(cells[0]).x, 10 + 220 + 100) << "from the right";
}

TEST_F(UiFixture, SliderClampsAndFollowsTheFinger) {
    GameObject* go = Widget("Slider", canvasObject, {0, 0}, {400, 40});
    go->AddComponent<Image>();
    auto* s = go->AddComponent<Slider>();
    RectTransform* fill = Rect(Widget("Fill", go, {0, 0}, {0, 0}));
    s->m_FillRect = fill;
    std::vector<float> changes;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    s->value(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    // Out of range values end at the nearest limit and NaN at 0. The listener is given the value
    // after clamping, so the list holds 1 and not 7, and the quiet setter adds nothing to it.
    s->value(7.0f);
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    s->value(std::nanf(""));
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
    s->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f}));

    // The slider is 400 wide around the origin, so x = -100 is 100 from its left end, and 100 /
    // 400 = 0.25. The press alone sets the value, before any move.
    UIInput::PointerDown(0, Screen({-100, 0})); // a quarter along
    EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
    UIInput::PointerMove(0, Screen({300, 0})); // dragged past the end
    UIInput::PointerUp(0, Screen({300, 0}));
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
}

TEST_F(UiFixture, ScrollViewDragsItsContentWithinBounds) {
    GameObject* view = Widget("View", canvasObject, {0, 0}, {400, 400});
    view->AddComponent<Image>();
    auto* sr = view->AddComponent<ScrollRect>();
    sr->m_Horizontal = false;
    GameObject* content = Widget("Content", view, {0, 0}, {400, 1000});
    sr->m_Content = Rect(content);
    // The content is 600 taller than the view, so its centre can travel from -300, with the top
    // edges level, to 300, with the bottom edges level.
    sr->verticalNormalizedPosition(1.0f); // top shown
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Rect(content)->anchoredPosition().y, -300, 1e-3);

    UIInput::PointerDown(0, Screen({0, 0}));
    // The content moves by the full 200, from -300 to -100, with no drag threshold taken off. That
    // leaves 400 of the 600 to go, hence 2/3.
    UIInput::PointerMove(0, Screen({50, 200})); // up: content follows, no sideways move
    UIInput::PointerUp(0, Screen({50, 200}));
    EXPECT_NEAR(Rect(content)->anchoredPosition().y, -100, 1e-3);
    EXPECT_NEAR(Rect(content)->anchoredPosition().x, 0, 1e-3);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 2.0f / 3.0f, 1e-4);

    sr->ScrollBy({0, 5000});
    EXPECT_NEAR(Rect(content)->anchoredPosition().y, 300, 1e-3) << "clamped at the bottom end";
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.0f, 1e-4);
}

TEST_F(UiFixture, ImageFillAndSpritesWithAFallback) {
    Image* img = Panel("Bar", canvasObject, {0, 0}, {10, 10});
    img->fillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->fillAmount(-1.0f);
    EXPECT_EQ(img->fillAmount(), 0.0f);

    // A real PNG header: 37 x 12.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,  0, 0, 13, 'I', 'H', 'D',
                                 'R',  0,   0,   0,   37,   0,    0,    0,    12, 8, 6, 0,  0,   0};
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the sprite is loaded. They stop within the header, which is enough to learn the size
    // without pixels.
    std::ofstream(t.assets() + "/icon.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    t.Write("Resources/UI/Icon.asset.json", R"({"type": "Sprite", "fields": {"m_Texture": "icon.png"}})");
    auto* icon = Resources::Load<Sprite>("UI/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->loaded());
    EXPECT_EQ(icon->size(), glm::vec2(37, 12));
    img->sprite(icon);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size, glm::vec2(37, 12));
    EXPECT_TRUE(t.warnings.empty());

    // Missing, unreadable and nameless images: one warning naming the file each, a 1 x 1 white image.
    std::ofstream(t.assets() + "/notes.png") << "this is not an image";
    // Twenty bytes end just after the width, so the height is missing.
    std::ofstream(t.assets() + "/cut.png", std::ios::binary).write(reinterpret_cast<const char*>(png), 20);
    unsigned char wide[sizeof png];
    std::memcpy(wide, png, sizeof png);
    // The width is stored with its highest byte first, at offset 16, so this one byte makes it
    // more than two billion.
    wide[16] = 0x7F; // a width past any texture a device takes
    std::ofstream(t.assets() + "/huge.png", std::ios::binary).write(reinterpret_cast<const char*>(wide), sizeof wide);
    // A path that exists and bears the right ending, yet is a directory and cannot be read as an
    // image.
    std::filesystem::create_directories(t.assets() + "/folder.png");
    struct Bad {
        const char* asset;
        const char* texture;
        const char* named; // what the warning must name
    };
    const Bad bad[] = {{"Broken", "missing.png", "missing.png"}, {"Text", "notes.png", "notes.png"},     {"Cut", "cut.png", "cut.png"},
                       {"Huge", "huge.png", "huge.png"},         {"Folder", "folder.png", "folder.png"}, {"Unset", "", "'Unset'"}};
    for (const Bad& b : bad) {
        // Emptied on each turn, so that the count of one below belongs to this sprite alone.
        t.warnings.clear();
        t.Write(std::string("Resources/UI/") + b.asset + ".asset.json",
                std::string(R"({"type": "Sprite", "fields": {"m_Texture": ")") + b.texture + R"("}})");
        auto* sprite = Resources::Load<Sprite>(std::string("UI/") + b.asset);
        // A bad image does not make the load fail: the sprite comes back usable, and only loaded()
        // and the warning tell it apart.
        ASSERT_NE(sprite, nullptr) << b.asset;
        EXPECT_FALSE(sprite->loaded()) << b.asset;
        EXPECT_EQ(sprite->size(), glm::vec2(1, 1)) << b.asset;
        ASSERT_EQ(t.warnings.size(), 1u) << b.asset;
        EXPECT_NE(t.warnings[0].find(b.named), std::string::npos) << t.warnings[0];
        img->sprite(sprite);
        img->SetNativeSize();
        EXPECT_EQ(img->rectTransform()->rect().size, glm::vec2(1, 1)) << "drawn as its 1 x 1 fallback";
    }
}

TEST_F(UiFixture, WidgetsLoadFromAFileWithARectTransform) {
    t.Write("templates/Label.template.json", R"({"objects": [
        {"id": 1, "name": "Label", "components": [
            {"type": "RectTransform", "fields": {"m_AnchoredPosition": [0, 120], "m_SizeDelta": [300, 80]}},
            {"type": "Text", "fields": {"m_Text": "LEVEL 1", "m_FontSize": 64, "m_Color": "#FFCC00"}},
            {"type": "Shadow", "fields": {"m_EffectDistance": [2, -2]}}]}]})");
    GameObject* proto = SceneManager::GetTemplate("Label");
    ASSERT_NE(proto, nullptr) << (t.errors.empty() ? "" : t.errors[0]);
    // The template is copied under the canvas, so its anchored position counts from the canvas
    // centre: 960 + 120 = 1080 in display pixels.
    GameObject* label = Instantiate(proto, canvasObject->transform());
    auto* text = label->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "LEVEL 1");
    EXPECT_FALSE(text->isWorldSpace());
    EXPECT_EQ(text->color(), *Color::ParseHtml("#FFCC00"));
    ASSERT_NE(Rect(label), nullptr) << "the rect transform replaced the plain one";
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(label->transform()->position().y, 960 + 120, 1e-3);
    EXPECT_EQ(label->GetComponent<Shadow>()->effectDistance(), glm::vec2(2, -2));
}
