// BlurTexture: sizing, ageing, capturing and drawing the blur layer.
#include "render/BlurTexture.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "game/Logic_Step.h"

// Shrinking never shrinks the texture: with a current size of 1024, an 800 x 600 window keeps
// 1024.
int32_t blur_texture_size(int32_t current_size, int32_t width, int32_t height)
{
    if (width <= current_size && height <= current_size)
        return current_size;
    // 2 to the power floor(log2(larger side)) + 1, in whole numbers so powers of two stay exact.
    const uint32_t larger = static_cast<uint32_t>(std::max(width, height));
    // The loop doubles while size <= larger side, so 800 stops at 1024; a side of exactly 1024
    // doubles once more, to 2048.
    int32_t size = 1;
    while (static_cast<uint32_t>(size) <= larger)
        size <<= 1;
    return size;
}

Blur_Layer blur_layer(const Blur_Pulse& pulse)
{
    Blur_Layer layer;
    // The inset of the texture coordinates: a speed of 5 gives t = 0.1, so the layer shows the
    // texture from 0.1 to 0.9 spread over the whole quad.
    const float t = pulse.speed * 0.02f;
    auto corners = [&layer](float s0, float t0, float s1, float t1, float s2, float t2, float s3, float t3) {
        layer.s[0] = s0; layer.t[0] = t0; layer.s[1] = s1; layer.t[1] = t1;
        layer.s[2] = s2; layer.t[2] = t2; layer.s[3] = s3; layer.t[3] = t3;
    };
    switch (pulse.kind) {
    // Zoom: all four sides move in by t, so the middle of the old frame is stretched outward.
    case 1: corners(t, t, 1 - t, t, 1 - t, 1 - t, t, 1 - t); break;
    // Smear: only the top edge moves down by t, so the lower part of the frame is stretched
    // upward.
    case 2: corners(0, 0, 1, 0, 1, 1 - t, 0, 1 - t); break;
    // Rotate crops like the zoom; draw() then turns the quad by the pulse's spin.
    case 3: corners(t, t, 1 - t, t, 1 - t, 1 - t, t, 1 - t); layer.rotated = true; break;
    // Kinds 4 to 7 leave drawn false. draw() still sets and restores its state, but it emits no
    // quad.
    case 4: case 5: case 6: case 7: return layer;
    // Any other kind copies the whole texture, 0 to 1 on both axes.
    default: corners(0, 0, 1, 0, 1, 1, 0, 1); break;
    }
    layer.drawn = true;
    return layer;
}

void BlurTexture::resize(int width, int height)
{
    // Any old texture is deleted first, so every call makes a new texture name, even when the size
    // is unchanged.
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
        log_info("\nblur-texture free'd.");
    }
    window_width = width;
    window_height = height;
    // blur_texture_size never returns less than texture_size, so the texture only grows across
    // resizes.
    const int32_t size = blur_texture_size(texture_size, width, height);
    if (size != texture_size) {
        texture_size = size;
        log_info("\nnew blurtexsize:" + to_string(size));
    }
    glGenTextures(1, &texture);
    log_info("\nblurtexture:" + to_string(texture));
    // The upload is zero-filled, so the margin around the captured frame starts as transparent
    // black.
    const std::vector<uint8_t> zeros(static_cast<size_t>(texture_size) * static_cast<size_t>(texture_size) * 4, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture_size, texture_size, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    // Only level 0 is uploaded, so the min filter must be one that needs no mipmaps, or the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Clearing the flag makes the destructor release the new texture.
    released_ = false;
}

void BlurTexture::update()
{
    const float dt = frame_time;
    // Pulses are pruned only from the back while the newest is spent. Spent means its time ran out
    // (at or below 0, but not the -1 marker for unlimited) or its alpha is at or below 0. A spent
    // pulse under a live one stays.
    while (!pulses.empty()) {
        const Blur_Pulse& last = pulses.back();
        const bool spent = (last.time_left <= 0.0f && last.time_left != -1.0f) || last.alpha <= 0.0f;
        if (!spent)
            break;
        pulses.pop_back();
    }
    // Ageing comes after pruning, so a pulse that expires in this step is still drawn once and is
    // removed on the next update.
    for (Blur_Pulse& pulse : pulses) {
        // While the delay is positive, neither time_left nor alpha change. An unlimited time_left
        // of -1 never ticks, because only positive values are counted down.
        if (pulse.delay > 0.0f) {
            pulse.delay -= dt;
            continue;
        }
        if (pulse.time_left > 0.0f)
            pulse.time_left -= dt;
        if (pulse.fade_rate > 0.0f)
            pulse.alpha -= dt * pulse.fade_rate;
    }
}

void BlurTexture::capture()
{
    // Without a texture (the blur was switched on after the first frame) there is nothing to
    // copy into.
    if (texture == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    // These offsets centre the window in the texture: texture 1024 and window 800 x 600 give x =
    // 112, y = 212. The copy reads the framebuffer from its lower-left corner.
    const int x = static_cast<int>(std::floor((texture_size - window_width) * 0.5));
    const int y = static_cast<int>(std::floor((texture_size - window_height) * 0.5));
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 0, 0, window_width, window_height);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void BlurTexture::draw()
{
    // With no pulse or no texture, not even the GL state is touched.
    if (pulses.empty() || texture == 0)
        return;
    // Only the newest pulse is drawn.
    const Blur_Pulse& pulse = pulses.back();
    const Blur_Layer layer = blur_layer(pulse);

    // The blend factors, the texture binding and its mode are put back with the enables: the
    // layer's colour modulates the picture whatever mode the scene left.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    // Texture generation is switched off so that the explicit texture coordinates below are used.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_LIGHTING);
    // Without the depth test the layer covers the scene wherever it lies.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The projection is in window pixels with the origin at the bottom left, the same origin the
    // capture used.
    glOrtho(0, window_width, 0, window_height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    if (layer.drawn) {
        const float s = static_cast<float>(texture_size);
        // The negated capture offset puts the texture's window region exactly on the window:
        // texture 1024 and width 800 give a quad from -112 to 912.
        const float x0 = -std::floor((s - window_width) * 0.5f);
        const float y0 = -std::floor((s - window_height) * 0.5f);
        const float xs[4] = {x0, x0 + s, x0 + s, x0};
        const float ys[4] = {y0, y0, y0 + s, y0 + s};
        if (layer.rotated) {
            glPushMatrix();
            // The quad is turned by spin x 0.02 degrees and shifted by half the texture size; the
            // extra matrix is popped after the quad.
            glTranslatef(s * 0.5f, s * 0.5f, 0.0f);
            glRotatef(pulse.spin * 0.02f, 0.0f, 0.0f, 1.0f);
        }
        // GL_MODULATE multiplies the old frame by this colour, so the pulse's alpha sets how
        // strongly the trail shows.
        glColor4f(pulse.red, pulse.green, pulse.blue, pulse.alpha);
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i) {
            glTexCoord2f(layer.s[i], layer.t[i]);
            glVertex2f(xs[i], ys[i]);
        }
        glEnd();
        if (layer.rotated)
            glPopMatrix();
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // This restores the enables, the blend factors, the texture binding and the environment mode
    // saved by the push.
    glPopAttrib();
}

void BlurTexture::release()
{
    // The flag is set before deleting so that the destructor will not release again. The log line
    // appears even when there was no texture.
    released_ = true;
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    log_info("\nblur-texture free'd.");
}
