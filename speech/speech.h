// The speech synthesizer as the instruments use it: phoneme tables and sung phrases.
#pragma once

#include "speech/phoneme_set.h"
#include "speech/speech_phrase.h"
