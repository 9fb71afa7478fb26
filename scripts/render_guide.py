"""Renders a Markdown guide into one HTML page that needs no other file: pictures are embedded,
so the page opens from the Windows archive or a package's doc folder alone.

Usage: render_guide.py GUIDE.md GUIDE.html
"""
import base64
import html
import pathlib
import re
import sys

import markdown

STYLE = """
body { font-family: "Yu Gothic UI", "Meiryo", "Noto Sans CJK JP", sans-serif; line-height: 1.7;
       max-width: 52em; margin: 2em auto; padding: 0 1em; color: #222; }
h1 { border-bottom: 3px solid #27318a; padding-bottom: .2em; }
h2 { border-bottom: 1px solid #ccc; margin-top: 2em; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: .3em .6em; vertical-align: top; text-align: left; }
th { background: #eef0fa; }
code, pre { font-family: "BIZ UDGothic", "MS Gothic", "Noto Sans Mono CJK JP", monospace;
            background: #f4f4f4; }
pre { padding: .6em 1em; overflow-x: auto; }
img { max-width: 100%; border: 1px solid #ccc; }
"""


def embed_pictures(body: str, folder: pathlib.Path) -> str:
    def data_uri(match: re.Match) -> str:
        picture = (folder / html.unescape(match.group(1))).resolve()
        encoded = base64.b64encode(picture.read_bytes()).decode("ascii")
        return f'src="data:image/png;base64,{encoded}"'

    return re.sub(r'src="([^":]+\.png)"', data_uri, body)


def join_japanese_lines(text: str) -> str:
    """Joins a paragraph's lines where a line break falls between two Japanese characters:
    browsers show such a break as a space, which Japanese text does not have. Lines indented
    by four spaces or more (code) are left as they are."""
    return re.sub(r"(?<=[^\x00-\x7f])\n {0,3}(?=[^\x00-\x7f])", "", text)


def main() -> None:
    source, target = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    text = join_japanese_lines(source.read_text(encoding="utf-8"))
    title = text.splitlines()[0].lstrip("# ").strip()
    body = markdown.markdown(text, extensions=["tables"], output_format="html")
    body = embed_pictures(body, source.parent)
    page = (
        '<!DOCTYPE html>\n<html lang="ja">\n<head>\n<meta charset="utf-8">\n'
        f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n"
        f"{body}\n</body>\n</html>\n"
    )
    target.write_text(page, encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main()
