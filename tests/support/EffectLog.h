#pragma once
// Listens to the sound effects the game plays (a machine without a sound
// device plays nothing a test could hear): every effect played while a log
// lives, in order.
#include <vector>

#include "audio/sound.h"
#include "platform/Seam.h"

class EffectLog : public EffectListener {
public:
    EffectLog() { played().clear(); }
    // The effects heard so far, shared by every log (only the newest one
    // listens).
    static std::vector<int>& played()
    {
        static std::vector<int> log;
        return log;
    }
    int count(int effect) const
    {
        int n = 0;
        for (int e : played())
            n += e == effect;
        return n;
    }
    bool heard(int effect) const { return count(effect) > 0; }
    void effectPlayed(int effect) override { played().push_back(effect); }

private:
    ScopedSeam<EffectListener> listening{g_effectListener, *this};
};
