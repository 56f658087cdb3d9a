#pragma once

class ControlledSprite;
class Sprite;

// An effect that drives one sprite over time. Each frame it adds to its
// record's velocity and offset (or changes the sprite itself), and it says
// when it is done; the SpriteControllerManager then deletes it and starts
// the controllers its trigger names. A controller must not destroy its
// sprite: that deletes the record it is running in.
class SpriteController {
public:
    virtual ~SpriteController() = default;

    // Once per frame from the frame after Start on. The sprite stands at its
    // base position: the previous frame's offset has been taken back.
    virtual void Update(ControlledSprite& record, Sprite& sprite, float deltaTime) = 0;
    // Once, when the controller's delay has run out or its trigger came.
    virtual void Start(ControlledSprite& record, Sprite& sprite) = 0;

    bool IsFinished() const { return finished; }

protected:
    void Finish() { finished = true; }

private:
    bool finished = false;
};
