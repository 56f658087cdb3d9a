#pragma once

class Bitmap;

// Saves a frame as a PNG file in the working directory, named after the
// local date and time: "Screenshot-2024-05-17-213045.png", with "-2", "-3"
// and so on added when that name is taken.
class Screenshot {
public:
    // Writes one line of debugger text with the file's name, or with why no
    // file was written; false in that case.
    static bool Save(Bitmap* frame);
};
