// Which notes sound and how many voices they take. The reference
// synthesizer makes no sound, but it counts voices as a real one would, so
// that the editor's voice display has something true to show.
#pragma once

#include <vector>

class VoiceActivity {
  public:
    // Room for every note there is, so that notes never allocate (a plug-in
    // counts them in its audio thread).
    VoiceActivity() { notes.reserve(NoteCount); }

    // Polyphony is how many notes may sound at once (1 for mono); each note
    // takes voicesPerNote voices (unison). Lowering it ends the oldest notes.
    void setLimits(int polyphony, int voicesPerNote);

    // A new note beyond the polyphony takes the place of the oldest one; a
    // note already sounding is struck again in its place.
    void noteOn(int note);
    void noteOff(int note);
    void allNotesOff();

    int voiceCount() const;
    // True while every note slot is busy, so the next note steals one.
    bool atLimit() const;

  private:
    void dropOldestBeyond(int limit);

    static constexpr std::size_t NoteCount = 128;
    std::vector<int> notes; // oldest first
    int polyphony = 1;
    int voicesPerNote = 1;
};
