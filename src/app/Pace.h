#pragma once

namespace game {

// How fast the bot's hands are: at full pace its inputs land in the frame it
// decides them; at a person's pace a reaction time later, no more often than
// a person changes them, turned no faster than a thumb turns and a little off.
enum class Pace { Full, Human };

}  // namespace game
