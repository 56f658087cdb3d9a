#pragma once

// One file on disk, closed until Open or Create and closed again by Close
// or destruction. Belongs to whoever asked the file system for it.
//
// Read and Write move count elements at the current position and answer the
// number of whole elements moved (bytes moved divided by the element size,
// rounded down). Elements lie in the file as in memory, little-endian, with
// the sizes of FileElement: bool, char and the unsigned char 1 byte, the
// shorts 2, int, long, their unsigned forms and float 4, double 8.
class Platform_FileSystem_File {
public:
    virtual ~Platform_FileSystem_File() = default;

    // The path given at creation, or null.
    virtual const char* GetPath() = 0;

    // Whether the path names an existing entry that is not a directory.
    virtual bool Exists() = 0;

    // Opens for writing, creating the file or truncating it to length 0.
    virtual bool Create() = 0;

    // Opens an existing file for reading.
    virtual bool Open() = 0;

    virtual bool Close() = 0;

    // Removes the file from the disk; the object stays usable.
    virtual void Delete() = 0;

    // Origin 0 from the start, 1 from the current position, 2 from the end;
    // any other value counts as 0. Answers the new position from the start,
    // or -1 when the system refuses.
    virtual int SetPosition(int offset, int origin) = 0;
    virtual int GetPosition() = 0;

    virtual int Write(const bool* elements, int count) = 0;
    virtual int Write(const char* elements, int count) = 0;
    virtual int Write(const short* elements, int count) = 0;
    virtual int Write(const int* elements, int count) = 0;
    virtual int Write(const long* elements, int count) = 0;
    virtual int Write(const unsigned char* elements, int count) = 0;
    virtual int Write(const unsigned short* elements, int count) = 0;
    virtual int Write(const unsigned int* elements, int count) = 0;
    virtual int Write(const unsigned long* elements, int count) = 0;
    virtual int Write(const float* elements, int count) = 0;
    virtual int Write(const double* elements, int count) = 0;

    virtual int Read(bool* elements, int count) = 0;
    virtual int Read(char* elements, int count) = 0;
    virtual int Read(short* elements, int count) = 0;
    virtual int Read(int* elements, int count) = 0;
    virtual int Read(long* elements, int count) = 0;
    virtual int Read(unsigned char* elements, int count) = 0;
    virtual int Read(unsigned short* elements, int count) = 0;
    virtual int Read(unsigned int* elements, int count) = 0;
    virtual int Read(unsigned long* elements, int count) = 0;
    virtual int Read(float* elements, int count) = 0;
    virtual int Read(double* elements, int count) = 0;
};
