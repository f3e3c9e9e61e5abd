#pragma once
// BlurTexture: the motion-blur texture, a copy of the last frames drawn over the next ones.
// Incomplete by design: it makes no texture yet; release only reports the end of its life.

class BlurTexture {
public:
    ~BlurTexture() { if (!released_) release(); }

    void resize(int width, int height) { (void)width; (void)height; }
    void update() {}
    void draw() {}
    void capture() {}
    // Deletes the texture (needs the window's OpenGL context) and logs it.
    void release();

private:
    bool released_ = false;
};
