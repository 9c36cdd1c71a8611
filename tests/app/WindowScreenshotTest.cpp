// Runs the game in a real window under a virtual X server and checks the written screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <stb/stb_image.h>

namespace {

struct Pixel {
    int r, g, b;
};

class Screenshot {
public:
    explicit Screenshot(const std::string& path) { m_Data = stbi_load(path.c_str(), &m_W, &m_H, &m_N, 3); }
    ~Screenshot() {
        if (m_Data) stbi_image_free(m_Data);
    }
    bool ok() const { return m_Data != nullptr; }
    int width() const { return m_W; }
    int height() const { return m_H; }
    // At a place given in 0..1 of the picture, so the test does not depend on the window size.
    Pixel At(float fx, float fy) const {
        const int x = static_cast<int>(fx * static_cast<float>(m_W)), y = static_cast<int>(fy * static_cast<float>(m_H));
        const unsigned char* p = m_Data + (static_cast<size_t>(y) * static_cast<size_t>(m_W) + static_cast<size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    unsigned char* m_Data = nullptr;
    int m_W = 0, m_H = 0, m_N = 0;
};

std::string Shell(const std::string& s) { return "'" + s + "'"; }

} // namespace

TEST(WindowScreenshot, ShowsTheBoxTheFogTheButtonAndTheWorldLabels) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("game-window-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string shot = (dir / "shot.png").string();
    // System GL drivers keep memory to the end; only our own leaks matter, and the unit tests find those.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24' " +
                            Shell(GAME_EXECUTABLE) + " --assets-dir " + Shell(WINDOW_TEST_ASSETS) + " --data-dir " + Shell(dir.string()) +
                            " --screenshot " + Shell(shot) + " --at-seconds 0.2 --quiet > " + Shell((dir / "out.txt").string()) + " 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_EQ(rc, 0) << "game run failed; see " << (dir / "out.txt");
    Screenshot s(shot);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.width() * 16, s.height() * 9) << "the picture keeps the portrait 9:16 shape";

    const Pixel sky = s.At(0.05f, 0.03f);
    EXPECT_NEAR(sky.r, 0x87, 6);
    EXPECT_NEAR(sky.g, 0xCE, 6);
    EXPECT_NEAR(sky.b, 0xFA, 6);

    const Pixel box = s.At(0.35f, 0.55f); // the near red box's lit front
    EXPECT_GT(box.r, 140);
    EXPECT_LT(box.g, 60);
    EXPECT_LT(box.b, 60);

    const Pixel fogged = s.At(0.5f, 0.19f); // the mid box, half lost in the fog
    EXPECT_GT(fogged.b, 100) << "fog blends toward the sky colour";
    EXPECT_LT(fogged.b, 0xFA - 20) << "but not all the way";
    EXPECT_GT(fogged.r, fogged.g) << "some red is left";

    const Pixel button = s.At(0.3f, 0.84f); // the button's panel beside its label
    EXPECT_LT(button.r, 80);
    EXPECT_GT(button.g, 150);
    EXPECT_LT(button.b, 110);

    bool labelSeen = false; // some white of "PLAY" inside the button
    for (float x = 0.40f; x < 0.60f && !labelSeen; x += 0.005f) {
        const Pixel p = s.At(x, 0.843f);
        labelSeen = p.r > 220 && p.g > 220 && p.b > 220;
    }
    EXPECT_TRUE(labelSeen);

    // World labels stand in the scene: the one in open sky shows, the one behind the box does not.
    auto white = [&](float x0, float x1, float y0, float y1) {
        for (float y = y0; y < y1; y += 0.004f)
            for (float x = x0; x < x1; x += 0.004f) {
                const Pixel p = s.At(x, y);
                if (p.r > 230 && p.g > 230 && p.b > 230) return true;
            }
        return false;
    };
    EXPECT_TRUE(white(0.05f, 0.38f, 0.11f, 0.21f)) << "the sky label";
    EXPECT_FALSE(white(0.12f, 0.6f, 0.37f, 0.66f)) << "the label behind the box is hidden by it";
    fs::remove_all(dir);
}

// Paused in the window, game time stands still; the run's time limit and its picture go by the
// clock that keeps running, so a paused run still shows its overlay and ends.
TEST(WindowScreenshot, APausedRunStillTakesItsPictureAndEnds) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("game-window-pause-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string script = (dir / "escape.json").string();
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"events": [{"time": 2, "type": "key", "key": "Escape", "action": "down"},
                                  {"time": 2.05, "type": "key", "key": "Escape", "action": "up"}]})",
                   f);
        std::fclose(f);
    }
    const std::string shot = (dir / "paused.png").string();
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s '-screen 0 540x960x24' " +
                            Shell(GAME_EXECUTABLE) + " --data-dir " + Shell(dir.string()) + " --input-script " + Shell(script) +
                            " --screenshot " + Shell(shot) + " --at-seconds 4 --quiet > " + Shell((dir / "out.txt").string()) + " 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_EQ(rc, 0) << "the paused run did not end by itself; see " << (dir / "out.txt");
    Screenshot s(shot);
    ASSERT_TRUE(s.ok());
    // The overlay's green RESUME button (left of its label).
    const Pixel resume = s.At(0.2f, 0.469f);
    EXPECT_GT(resume.g, 150);
    EXPECT_LT(resume.r, 120);
    EXPECT_LT(resume.b, 120);
}
