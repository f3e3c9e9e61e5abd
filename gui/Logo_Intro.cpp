// The intro caption's timeline and drawing.
#include "gui/Logo_Intro.h"

#include "game/Logic_Step.h"
#include "gui/Stroke_Glyphs.h"
#include "gui/Vector_Text.h"

namespace {

// The sub-caption's size against the caption's.
constexpr float sub_caption_scale = 0.25f;

} // namespace

Logo_Intro::Logo_Intro() : caption("quillmarn"), sub_caption("a game by the quillmarn makers"), glyphs(&stroke_glyphs())
{
}

void Logo_Intro::update()
{
    // Nothing advances before a font is set or once the caption has faded out.
    if (!font || alpha <= 0.0f)
        return;
    if (t < 1.0f) {
        // Rises at 0.2 per unit of frame_time, reaching 1 after 5 units.
        t += 0.2f * frame_time;
        if (t > 1.0f)
            t = 1.0f;
    }
    // Once the ramp is done, hold drops from 1 at 0.4 per unit, falling below 0.3 after 1.75
    // units.
    if (t >= 1.0f && hold >= 0.3f)
        hold -= 0.4f * frame_time;
    // Then the caption shrinks and rises together: width_fraction 0.9 falls below 0.5 after 0.5
    // units, and rise gains about 0.8 meanwhile.
    if (hold < 0.3f && width_fraction > 0.5f) {
        width_fraction -= 0.8f * frame_time;
        rise += 1.6f * frame_time;
    }
    // The fade starts only after `ending` is set.
    if (ending && alpha > 0.0f)
        alpha -= 0.4f * frame_time;
}

void Logo_Intro::draw(float window_width, float window_height)
{
    if (!font || (ending && alpha <= 0.0f))
        return;
    // A measurement at unit size, from which the drawing size is scaled.
    font->width = font->height = 1.0f;
    const Vector_Text_Box unit_box = vector_text_box(*font, *glyphs, caption.c_str());
    // A caption the glyphs cannot measure is not drawn (its size would divide by zero).
    if (unit_box.width <= 0.0f)
        return;
    // The caption spans width_fraction of the window: unit width 4, window 800 and fraction 0.9
    // give size 180.
    const float size = width_fraction * window_width / unit_box.width;
    font->width = font->height = size;
    const Vector_Text_Box box = vector_text_box(*font, *glyphs, caption.c_str());
    font->pen_x = window_width / 2.0f - box.width / 2.0f;
    font->pen_y =
        rise * ((window_height - 2.0f * box.top) - (box.top - box.bottom) * 0.15f * 2.0f) * 0.5f + window_height / 2.0f;
    const float caption_right = font->pen_x + box.width;
    const float caption_y = font->pen_y;
    gfx->texturing(false);
    gfx->color(1.0f, 1.0f, 1.0f, alpha);
    gfx->vector_text_mode(true);
    draw_vector_text(*gfx, *font, *glyphs, caption.c_str());
    font->width = font->height = size * sub_caption_scale;
    const Vector_Text_Box sub = vector_text_box(*font, *glyphs, sub_caption.c_str());
    // The sub-caption's right edge lines up with the caption's right edge.
    font->pen_x = caption_right - sub.width;
    // It is placed 5 units below the caption's lowest extent.
    font->pen_y = caption_y + box.bottom - 5.0f - sub.top;
    draw_vector_text(*gfx, *font, *glyphs, sub_caption.c_str());
    // Both modes are restored for the drawing that follows.
    gfx->vector_text_mode(false);
    gfx->texturing(true);
}
