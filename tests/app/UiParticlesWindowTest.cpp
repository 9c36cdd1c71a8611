// Canvas particles in a real window under a virtual X server: a coin burst tied to a point in the
// world shows as small dots where that point is on the display, between the widgets drawn before
// and after it, and never floods the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& s) { return "'" + s + "'"; }

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Where the coin colour (#F5C518) shows, as counts over regions given in 0..1 of the picture.
struct CoinPixels {
    int width = 0, height = 0;
    long total = 0; // pixels of the coin colour in the whole picture
    long underPanel = 0; // over the panel drawn before the emitter
    long overPanel = 0; // over the panel drawn after it
    double farthest = 0; // from the display centre, in picture widths
    double meanX = 0, meanY = 0; // in 0..1 of the picture
    long red = 0; // the world sparks' colour
};

bool Coin(const unsigned char* p) { return std::abs(p[0] - 245) < 40 && std::abs(p[1] - 197) < 40 && p[2] < 90; }

CoinPixels Measure(const std::string& path) {
    CoinPixels m;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &m.width, &m.height, &n, 3);
    if (!data) return m;
    // The panels: 300 x 300 canvas units centred 150 left and right of the centre and 100 up, on a
    // canvas 1080 wide; a little margin keeps their soft edges out.
    const double panelTop = 0.5 - (250.0 / 1080.0) * m.width / m.height, panelBottom = 0.5 + (50.0 / 1080.0) * m.width / m.height;
    auto inPanel = [&](double fx, double fy, double x0, double x1) {
        return fx > x0 + 0.005 && fx < x1 - 0.005 && fy > panelTop + 0.003 && fy < panelBottom - 0.003;
    };
    double sx = 0, sy = 0;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const unsigned char* p = data + (static_cast<size_t>(y) * static_cast<size_t>(m.width) + static_cast<size_t>(x)) * 3;
            if (p[0] > 200 && p[1] < 80 && p[2] < 80) ++m.red;
            if (!Coin(p)) continue;
            ++m.total;
            const double fx = (x + 0.5) / m.width, fy = (y + 0.5) / m.height;
            sx += fx;
            sy += fy;
            if (inPanel(fx, fy, 0.5 - 300.0 / 1080.0, 0.5)) ++m.underPanel;
            if (inPanel(fx, fy, 0.5, 0.5 + 300.0 / 1080.0)) ++m.overPanel;
            m.farthest = std::max(m.farthest, std::hypot(x + 0.5 - m.width * 0.5, y + 0.5 - m.height * 0.5) / m.width);
        }
    if (m.total > 0) {
        m.meanX = sx / static_cast<double>(m.total);
        m.meanY = sy / static_cast<double>(m.total);
    }
    stbi_image_free(data);
    return m;
}

} // namespace

TEST(UiParticlesWindow, ACoinBurstTiedToTheWorldIsSmallDotsAtItsPlaceInTheWidgetOrder) {
    const fs::path dir = fs::temp_directory_path() / ("game-particles-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path assets = fs::path(WINDOW_TEST_ASSETS).parent_path() / "particle-assets";
    const std::string shot = (dir / "shot.png").string();
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24' " +
                            Shell(GAME_EXECUTABLE) + " --assets-dir " + Shell(assets.string()) + " --data-dir " + Shell(dir.string()) +
                            " --screenshot " + Shell(shot) + " --at-seconds 1 --quiet > " + Shell((dir / "out.txt").string()) + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "out.txt");
    const CoinPixels m = Measure(shot);
    ASSERT_GT(m.width, 0);
    const double share = static_cast<double>(m.total) / (static_cast<double>(m.width) * m.height);
    const std::string seen = "coin share " + std::to_string(share) + ", under " + std::to_string(m.underPanel) + ", over " +
                             std::to_string(m.overPanel) + ", farthest " + std::to_string(m.farthest) + ", mean " +
                             std::to_string(m.meanX) + " " + std::to_string(m.meanY) + ", red " + std::to_string(m.red);

    EXPECT_LT(share, 0.02) << "the burst is a few dots, not a flood of its colour; " << seen;
    EXPECT_GT(m.underPanel, 200) << "the dots show over the panel drawn before them; " << seen;
    EXPECT_EQ(m.overPanel, 0) << "and under the panel drawn after them; " << seen;
    // The world point straight ahead of the camera is the display centre; the dots fly up to 150
    // canvas units (a seventh of the canvas width) from it in the upper half, and are 28 wide.
    EXPECT_GT(m.meanX, 0.35) << seen;
    EXPECT_LT(m.meanX, 0.5) << "the half right of the centre is under the later panel; " << seen;
    EXPECT_GT(m.meanY, 0.42) << seen;
    EXPECT_LT(m.meanY, 0.5) << seen;
    EXPECT_GT(m.farthest, 0.07) << "the dots fly out; " << seen;
    EXPECT_LT(m.farthest, (150.0 + 14.0) / 1080.0 + 0.01) << "in canvas units scaled to the display; " << seen;
    EXPECT_GT(m.red, 100) << "the world sparks are still drawn in the scene; " << seen;
    fs::remove_all(dir);
}
