// The level label.
#include "gameplay/hud/bar/CurrentLevelPanel.h"

#include "levels/progress/ProgressionInfo.h"

namespace Modules::Vardok::UI
{
    // Labels the zero-based current level, so stored level 0 with prefix "Level " reads "Level 1";
    // without a label it does nothing.
    void CurrentLevelPanel::UpdateView()
    {
        if (_view)
            _view->Value = _levelPrefix + std::to_string(PlayerLevel::ProgressionInfo::CurrentLevel + 1);
    }
}
