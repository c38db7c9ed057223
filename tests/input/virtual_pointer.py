#!/usr/bin/env python3
# A pointer on the compositor's seat (a wlr virtual pointer) while this runs: prints "ready" once
# the compositor has it and "moved" once it moved a little; each line "X Y" of stdin moves it there
# (on a 1024x768 screen) and prints "done". Ends, and the pointer goes, when stdin closes.
import os, socket, struct, sys

def string(s):
    b = s.encode() + b"\0"
    return struct.pack("<I", len(b)) + b + b"\0" * (-len(b) % 4)

def message(obj, opcode, payload=b""):
    return struct.pack("<II", obj, (8 + len(payload)) << 16 | opcode) + payload

path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
sock.connect(path)
buffer = b""

def events():
    global buffer
    while True:
        while len(buffer) >= 8:
            obj, word = struct.unpack("<II", buffer[:8])
            size = word >> 16
            if len(buffer) < size:
                break
            body, buffer = buffer[8:size], buffer[size:]
            yield obj, word & 0xFFFF, body
        data = sock.recv(65536)
        if not data:
            sys.exit("the compositor closed the connection")
        buffer += data

def roundtrip(callback):
    sock.sendall(message(1, 0, struct.pack("<I", callback)))
    for obj, opcode, body in events():
        if obj == 1 and opcode == 0:
            sys.exit("compositor error: %r" % body)
        if obj == callback:
            return
        yield obj, opcode, body

registry, manager, pointer = 2, 4, 5
sock.sendall(message(1, 1, struct.pack("<I", registry)))
found = None
for obj, opcode, body in roundtrip(3):
    if obj == registry and opcode == 0:
        name, length = struct.unpack("<II", body[:8])
        interface = body[8:8 + length - 1].decode()
        if interface == "zwlr_virtual_pointer_manager_v1":
            found = name
if found is None:
    sys.exit("the compositor has no zwlr_virtual_pointer_manager_v1")
sock.sendall(message(registry, 0, struct.pack("<I", found) +
                     string("zwlr_virtual_pointer_manager_v1") + struct.pack("<II", 1, manager)))
sock.sendall(message(manager, 0, struct.pack("<II", 0, pointer)))
for _ in roundtrip(6):
    pass
print("ready", flush=True)
# A small move, then a frame: the seat's pointer is used as a real one would be.
sock.sendall(message(pointer, 0, struct.pack("<Iii", 1, 10 << 8, 10 << 8)) + message(pointer, 4))
for _ in roundtrip(7):
    pass
print("moved", flush=True)
# Each line of stdin "X Y": the pointer moved there (on a 1024x768 screen), then "done".
serial = 8
for line in sys.stdin:
    x, y = (int(v) for v in line.split())
    sock.sendall(message(pointer, 1, struct.pack("<IIIII", serial, x, y, 1024, 768)) +
                 message(pointer, 4))
    for _ in roundtrip(serial):
        pass
    serial += 1
    print("done", flush=True)
