# SPDX-License-Identifier: MIT
"""Screenshot-like pictures with known text, for the tests and the benchmarks
of reading text and hiding what is sensitive: a title bar, a side bar and two
columns of lines in the faces desktops use, at 12 to 18 pixels, light or dark,
English and Chinese, with secrets of every kind planted in some lines.

Each picture comes with its lines: the text, its box, and for a planted
secret the secret's kind and its own box (the ink of its letters)."""
from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 1366, 768
FACES = {
    "sans": "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "dejavu": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "mono": "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "cjk": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
}
THEMES = {
    "light": {"ground": (255, 255, 255), "side": (240, 241, 243), "bar": (222, 226, 232),
              "ink": (32, 32, 32), "soft": (70, 70, 90)},
    "dark": {"ground": (30, 30, 30), "side": (37, 37, 38), "bar": (51, 51, 55),
             "ink": (212, 212, 212), "soft": (156, 220, 254)},
}

PLAIN_ENGLISH = [
    "Build 4812 finished in 3 min 12 s on runner linux-amd64",
    "Last login: Thu Dec 31 14:03:15 2026 from the office",
    "Updated 12 packages, 0 removed, 2.4 MB downloaded",
    "Release notes for version 5.3.0 are in docs/changes.md",
    "The meeting moved to Friday at 10:30 in room B-204",
    "Open the settings panel and choose a theme for the editor",
    "Disk usage: 71% of 512 GB used, 148 GB free",
    "Warning: the cache folder is almost full, clean it up soon",
    "Tests passed: 1432, skipped: 7, failed: 0 (took 4m 51s)",
    "Next review is scheduled for 2027-01-15 with the whole team",
]
PLAIN_CHINESE = [
    "今天下午三点在二楼会议室开会",
    "请在周五之前提交本季度的工作总结",
    "系统将于今晚十点进行例行维护",
    "文件已保存到桌面上的截图文件夹",
    "设置已同步到所有设备",
    "服务器地址已更新，请重新登录",
]
SIDE_CHINESE = ["收件箱", "已发送", "草稿箱", "项目文档", "团队日历"]
# (before, secret, after, kind)
SECRETS = [
    ("Contact ", "alice.wong@example.com", " for access", "email"),
    ("邮箱：", "zhang.wei@corp-mail.cn", "", "email"),
    ("Connected to ", "10.0.12.7", " port 22", "ip"),
    ("Gateway ", "192.168.1.254", " is up", "ip"),
    ("inet6 ", "2001:db8::8a2e:370:7334", " scope global", "ip"),
    ("Peer ", "fe80::1ff:fe23:4567:890a", " joined", "ip"),
    ("origin ", "https://deploy:Hunter22x@git.example.com/app.git", "", "url"),
    ("Proxy ", "http://admin:S3cret99@10.1.2.3:8080/", "", "url"),
    ("OPENAI_KEY ", "sk-4fT9xQ2mL7vR1cZ8bN3kW6yH", "", "key"),
    ("export GH_TOKEN ", "ghp_x8Kq2Lm9Zr4Tb7Wn1Vc3Yd5Fh6Jp8Qs8Ue2", "", "key"),
    ("aws_access_key_id ", "AKIAIOSFODNN7EXAMPLE", "", "key"),
    ("token=", "9f8e7d6c5b4a3f2e1d0c", "", "key"),
    ("api_key: ", "Zx81mQp02LkRv7", "", "key"),
    ("密钥: ", "Q7h2Kx9mP4wT", "", "key"),
    ("session ", "a1B2c3D4e5F6g7H8i9J0k1L2", " expired", "key"),
    ("Card ", "4111 1111 1111 1111", " expires 09/28", "card"),
    ("Paid with ", "5500-0000-0000-0004", "", "card"),
    ("Amex ", "378282246310005", "", "card"),
    ("电话 ", "138 0013 8000", "", "phone"),
    ("Call ", "+1 415-555-0132", " after 5 pm", "phone"),
    ("Office ", "(020) 8765 4321", "", "phone"),
]
SIZES = [12, 13, 14, 15, 16, 18]
LATIN = ["sans", "dejavu", "mono"]


def is_chinese(text):
    return any("\u3000" <= c <= "\u9fff" or "\uff00" <= c <= "\uffef" for c in text)


def font(face, size):
    return ImageFont.truetype(FACES[face], size)


def union(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def draw_line(draw, x, y, parts, size, face, colour):
    """Draws (text, secret?) parts one after another; the boxes of the whole
    line and of the secret part (left, top, right, bottom, right exclusive)."""
    line_box = secret_box = None
    for text, secret in parts:
        if not text:
            continue
        f = font("cjk" if is_chinese(text) else face, size)
        draw.text((x, y), text, font=f, fill=colour)
        box = draw.textbbox((x, y), text, font=f)
        line_box = box if line_box is None else union(line_box, box)
        if secret:
            secret_box = box
        x += draw.textlength(text, font=f)
    return line_box, secret_box


def make_picture(theme, variant):
    """The picture and its lines: dicts of text, box, kind (None when plain),
    secret and secret_box. `variant` shifts the faces and sizes between pictures."""
    t = THEMES[theme]
    image = Image.new("RGB", (WIDTH, HEIGHT), t["ground"])
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, WIDTH - 1, 31), fill=t["bar"])
    draw.rectangle((0, 32, 179, HEIGHT - 1), fill=t["side"])
    draw.line((180, 32, 180, HEIGHT - 1), fill=t["bar"])
    lines = []

    def add(x, y, parts, size, face, colour, kind=None):
        line_box, secret_box = draw_line(draw, x, y, parts, size, face, colour)
        lines.append({"text": "".join(p for p, _ in parts), "box": line_box, "kind": kind,
                      "secret": "".join(p for p, secret in parts if secret),
                      "secret_box": secret_box})

    add(12, 8, [("Quillon 工作区 - 报告.txt", False)], 14, "sans", t["ink"])
    for i, item in enumerate(SIDE_CHINESE):
        add(16, 52 + i * 30, [(item, False)], SIZES[(i + variant) % len(SIZES)], "cjk", t["ink"])

    rows = []
    for i, text in enumerate(PLAIN_ENGLISH):
        rows.append(([(text, False)], None))
    for text in PLAIN_CHINESE:
        rows.append(([(text, False)], None))
    for before, secret, after, kind in SECRETS:
        rows.append(([(before, False), (secret, True), (after, False)], kind))
    # Interleave plain lines and secrets as a log would.
    order = sorted(range(len(rows)), key=lambda i: (i * 7 + variant * 3) % len(rows))
    columns = [(196, 48), (790, 48)]
    for n, i in enumerate(order):
        parts, kind = rows[i]
        column = n % 2
        x, y = columns[column]
        size = SIZES[(n + variant) % len(SIZES)]
        face = LATIN[(n // 2 + variant) % len(LATIN)]
        colour = t["soft"] if n % 5 == 4 else t["ink"]
        # A column is 560 pixels wide: a long line takes a smaller size.
        while size > 12 and sum(draw.textlength(p, font=font("cjk" if is_chinese(p) else face, size))
                                for p, _ in parts) > 560:
            size -= 1
        add(x, y, parts, size, face, colour, kind)
        columns[column] = (x, y + size + 14)
    return image, lines
