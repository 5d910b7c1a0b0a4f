#pragma once

class ChimeSound;
class QUrl;

// What the chime's sound module exports: one function that makes the real player.
using MakeChimeSound = ChimeSound *(*)(const QUrl &source);
inline constexpr char kMakeChimeSoundName[] = "zelpoMakeChimeSound";
inline constexpr char kChimeModuleName[] = "zelpo_chime_sound.so";
