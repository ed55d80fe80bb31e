/*
 * Joins a stage part chosen by kind, the percentage and, only when one is known, the time left
 * into one German line.
 */
#include "session/ProgressText.h"

namespace Tessarin {

std::string ProgressText(const RunStage &stage, const ShownProgress &shown)
{
    const auto number = [](unsigned value) { return std::to_string(value); };
    std::string line;
    switch (stage.kind) {
    case RunStage::Kind::Order: line = "Ordnung " + number(stage.number) + " von " + number(stage.of); break;
    // A side names the level as well, since `of` counts sides here: "Level 4, Seite 2 von 3".
    case RunStage::Kind::Side:
        line = "Level " + number(stage.level) + ", Seite " + number(stage.number) + " von " + number(stage.of);
        break;
    case RunStage::Kind::Level: line = "Level " + number(stage.number) + " von " + number(stage.of); break;
    }
    line += ": " + std::to_string(shown.percent) + " %";
    if (shown.timeLeft)
        line += ", noch etwa " + *shown.timeLeft;
    return line;
}

} // namespace Tessarin
