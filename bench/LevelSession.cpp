/*
 * Plays one level in its own runtime with the bot at the controls, and tells the caller when play
 * starts and when the next level is waiting. RunToPlayStart writes the save, builds the runtime
 * and steps frames until PlayStart is raised; PlayFrame then steps on until a later
 * WaitPlayerActStart. The event callbacks pass progress through m_Played and m_NextWait.
 * RunToPlayStart must have succeeded before PlayFrame is called.
 */
#include "LevelSession.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "bot/AutoPlayer.h"
#include "core/EventManager.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "platform/base/Application.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "report/RunReport.h"

namespace benchsupport {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

LevelSession::LevelSession(LevelSessionOptions options) : m_Options(std::move(options)) {}

// The callbacks capture this session, so they are unregistered before it goes away, using the same
// receiver address and name they were registered with.
LevelSession::~LevelSession() {
    if (m_Runtime) {
        using Vantorix::Managers::EventListener;
        Vantorix::Managers::EventManager::StopListening("PlayStart", EventListener(&m_Receiver, "bench", {}));
        Vantorix::Managers::EventManager::StopListening("WaitPlayerActStart", EventListener(&m_Receiver, "bench", {}));
        m_Runtime->Quit();
        m_Runtime.reset();
    }
    eng::Application::SetPersistentDataPath("");
}

bool LevelSession::RunToPlayStart(std::string* error) {
    namespace fs = std::filesystem;
    using Vantorix::Managers::EventListener;
    using Vantorix::Managers::EventManager;
    using Vantorix::Managers::EventParams;
    // Everything in dataDir is deleted here, so it must not name a folder with anything worth
    // keeping.
    fs::remove_all(m_Options.dataDir);
    fs::create_directories(m_Options.dataDir);
    {
        Vantorix::Data::Local::GameData data;
        data.m_CurrentLevelIndex = m_Options.levelIndex;
        std::ofstream(fs::path(m_Options.dataDir) / Vantorix::Data::Local::PlayerData::m_FileName)
            << Vantorix::Data::Local::PlayerData::ToJson(data);
    }
    eng::Application::SetPersistentDataPath(m_Options.dataDir);
    eng::RuntimeOptions o;
    o.assetsDir = m_Options.assetsDir;
    o.seed = m_Options.seed;
    m_Runtime = std::make_unique<eng::Runtime>(o);
    m_Runtime->AddModule(std::make_unique<Vantorix::Debug::AutoPlayer>());
    if (!m_Options.reportFile.empty()) m_Runtime->AddModule(std::make_unique<Vantorix::Debug::RunReport>(m_Options.reportFile));
    eng::Layers::LoadSettings(m_Options.assetsDir + "/ProjectSettings.json", nullptr);
    if (!eng::SceneManager::LoadScene("LoaderScene", eng::LoadSceneMode::Single, error)) return false;
    EventManager::StartListening("PlayStart", EventListener(&m_Receiver, "bench", [this](const EventParams*) {
                                     // Only the first PlayStart records the scene, so a later
                                     // level cannot overwrite the name.
                                     if (m_Played++ == 0)
                                         if (const eng::Scene* s = eng::SceneManager::GetActiveScene()) m_ScenePlayed = s->name();
                                 }));
    EventManager::StartListening("WaitPlayerActStart", EventListener(&m_Receiver, "bench", [this](const EventParams*) {
                                     // Waits raised before play began do not count as the next
                                     // level.
                                     if (m_Played > 0) ++m_NextWait;
                                 }));
    for (int frames = 0; m_Played == 0; ++frames) {
        // The default limit of 18000 frames gives up after 300 simulated seconds; error must not
        // be null here.
        if (frames == m_Options.frameLimit) {
            *error = "the level's tap was not given within " + std::to_string(frames) + " frames";
            return false;
        }
        m_Runtime->Frame(kFrame);
    }
    return true;
}

// Returns false on the very frame that reaches the next wait, and later calls return false without
// running a frame.
bool LevelSession::PlayFrame() {
    if (m_NextWait > 0) return false;
    m_Runtime->Frame(kFrame);
    return m_NextWait == 0;
}

} // namespace benchsupport
