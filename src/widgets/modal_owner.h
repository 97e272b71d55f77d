// What a root view needs from whoever opened it: a way to keep the host, the
// synthesizer and the panel running while a control holds the mouse in its
// own tracking loop. The toolkit declares it; the editor implements it.
#pragma once

class ModalOwner {
  public:
    virtual void modalIdle() = 0;

  protected:
    ~ModalOwner() = default;
};
