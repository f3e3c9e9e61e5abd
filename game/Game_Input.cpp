// The game's side of the input of a running player's game: pausing, recording and dispatching
// the events, and the frame's mouse play.
#include "game/Game_Input.h"

#include "game/Game_Driver.h"
#include "game/Playfield_Mouse.h"
#include "game/Playfield_Control.h"
#include "input/InputEvent.h"

Escape_Result handle_player_game_event(Game_Driver& driver, const SDL_Event& event, uint32_t now_ms)
{
    if (!driver.result_pending)
        return escape_none;
    Escape_Result result = escape_none;
    auto toggle = [&](Escape_Result when_pausing) {
        if (driver.paused) {
            driver.resume(now_ms);
            result = escape_resumed;
        } else {
            driver.pause(now_ms);
            result = when_pausing;
        }
    };
    if (event.type == SDL_KEYDOWN) {
        const InputEvent pressed = InputEvent::from_sdl_event(event);
        driver.last_input_event = pressed;
        if (event.key.keysym.sym == SDLK_ESCAPE)
            toggle(escape_paused);
        // A copy: a key binding keeps no state, and the settings stay untouched.
        InputEvent pause_binding = driver.field.binding_set(0).bindings[bind_pause];
        if (pause_binding.matches(pressed) || event.key.keysym.sym == SDLK_PAUSE)
            toggle(escape_pause_toggled);
    }
    // While paused the presses stop here; a release still ends what its press started, or the
    // key would act as held once the game resumes.
    if (!driver.paused || is_release_event(event)) {
        driver.record_and_dispatch_event(event);
        if (!driver.paused)
            driver.field.queue_mouse_event(event);
    }
    return result;
}

void play_mouse(Game_Driver& driver, const Mouse_Ray_Source& rays, Mouse_Marker& marker)
{
    if (!driver.result_pending || driver.paused || driver.field.topped_out) {
        marker = Mouse_Marker();
        return;
    }
    driver.field.handle_mouse_drag(rays, marker);
}
