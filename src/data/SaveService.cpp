#include "data/SaveService.h"

#include "data/PlayerData.h"

namespace Vantorix::Data {

// Every point writes the whole record: a save is one step, whichever moment asks for it.
bool SaveService::Save(Point) { return Local::PlayerData::SaveData(); }

} // namespace Vantorix::Data
