#pragma once

// What the SDL backend asks of the page it runs in, in the browser.
class Platform_Web_Page {
public:
    // Hands control to the browser until its next animation frame: the page
    // shows the frame presented last and delivers its events meanwhile. The
    // program goes on where it stopped (the build unwinds and rewinds it,
    // -sASYNCIFY). The browser keeps the pace: the display's, and slower or
    // paused while the page is hidden.
    static void AwaitAnimationFrame();

    // Whether the person has pressed a key or clicked on the page since it
    // opened: until then browsers let a page make no sound.
    static bool HasUserActivation();

    // Ends the program with its exit code once GameMain has returned: the
    // exit handlers run (the platform's shut-down) and the page hears of it
    // (Module.onExit). Returning from main does neither: main returned to
    // the browser long before, at its first wait for a frame.
    [[noreturn]] static void Exit(int code);
};
