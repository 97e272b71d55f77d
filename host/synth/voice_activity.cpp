/*
 * Keeps the sounding notes in the order they were struck, so that the oldest is at the front and
 * is the first to go; voices are not stored but worked out from the number of notes.
 */
#include "synth/voice_activity.h"

#include <algorithm>

void VoiceActivity::setLimits(int newPolyphony, int newVoicesPerNote) {
    polyphony = std::max(1, newPolyphony);
    voicesPerNote = std::max(1, newVoicesPerNote);
    dropOldestBeyond(polyphony);
}

void VoiceActivity::noteOn(int note) {
    noteOff(note);
    // Frees a slot before the new note goes in: with polyphony 4 and four other notes held, the
    // oldest ends and the count returns to 4.
    dropOldestBeyond(polyphony - 1);
    notes.push_back(note);
}

void VoiceActivity::noteOff(int note) {
    std::erase(notes, note);
}

void VoiceActivity::allNotesOff() {
    notes.clear();
}

int VoiceActivity::voiceCount() const {
    return static_cast<int>(notes.size()) * voicesPerNote;
}

bool VoiceActivity::atLimit() const {
    return static_cast<int>(notes.size()) >= polyphony;
}

void VoiceActivity::dropOldestBeyond(int limit) {
    // Signed, so that fewer notes than the limit give a negative excess and nothing is erased.
    const auto excess = static_cast<std::ptrdiff_t>(notes.size()) - std::max(0, limit);
    if (excess > 0) {
        notes.erase(notes.begin(), notes.begin() + excess);
    }
}
