#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzzers' seed corpora: the calculator's test cases in the calculator fuzzer's input format
(see calculator_fuzzer.cpp) into fuzz/corpus/, and the command line's cases in the command-line
fuzzer's format (see cli_fuzzer.cpp) into fuzz/cli_corpus/. Run from anywhere; it rewrites its own seeds
in both and leaves any other file there (seeds added by hand) alone."""

import pathlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"
CLI_CORPUS = pathlib.Path(__file__).resolve().parent / "cli_corpus"

# Steps
CTRL_C, BACK, CTRL_L, CTRL_P, CTRL_R, CTRL_S, CTRL_T, CTRL_V, ESC = (
    b"\x03", b"\x08", b"\x0c", b"\x10", b"\x12", b"\x13", b"\x14", b"\x16", b"\x1b")
ENTER = b"\xa0\x01"          # Return, before key-down
CTRL_M = b"\xa0\x22"         # M with Ctrl held
SHIFT_ENTER = b"\xa0\x11"
DELETE = b"\xa0\x83"         # after key-down
F9 = b"\xa0\x84"
SHIFT_DELETE = b"\xa0\x93"
ALT_ENTER = b"\xa0\x41"
CLEAR_CALC = b"\xa4"
CLEAR_LINES = b"\xa5"
CT = b"\x81"                 # ProcessButton(cbtClearTape)
MS = b"\x9b"                 # ProcessButton(cbtMemoryStore)


def header(decimals=2, width=20, item_count=True, apart=False, comma=False, equals_sep=False):
    flags = (1 if item_count else 0) | (2 if apart else 0) | (4 if comma else 0) | (8 if equals_sep else 0)
    return bytes([decimals + 4, width, flags])


def paste(text):
    return b"\xa1" + bytes([len(text)]) + text


def set_text(text):
    return b"\xa2" + bytes([len(text)]) + text


def recall(row_from_bottom):
    return b"\xa3" + bytes([row_from_bottom])


def width(w):
    return b"\xa6" + bytes([w])


def decimals(d):
    return b"\xa7" + bytes([d + 4])


def run(ch, times8):
    """The character typed times8 * 8 times."""
    return b"\xa9" + bytes([times8 - 1]) + ch


def nines(count):
    out = b""
    while count >= 8:
        n = min(count // 8, 256)
        out += run(b"9", n)
        count -= n * 8
    return out + b"9" * count


SEEDS = {
    # Press processing
    "sum": header() + b"5+3==",
    "no_precedence": header() + b"2+3*4=",
    "operand_again": header() + b"5+=",
    "repeat_plus": header() + b"5+5++",
    "equals_first": header() + b"=",
    "minus_first": header() + b"-5=",
    "divide_by_zero": header() + b"5/0=+*" + ESC + b"5/0=7=",
    "sqrt_negative": header() + b"16" + F9 + b"@",
    "reciprocal_zero": header() + b"0r",
    "percent": header() + b"200+10%" + ESC + b"2+3%",
    "percent_apart": header(apart=True) + b"200+10%=",
    "percent_then_ops": header() + b"50*10%+5-10%/4%=",
    "memory": header() + b"8-3" + CTRL_P + b"=8-" + CTRL_R + b"=5+2" + CTRL_R + b"=",
    "memory_empty": header() + CTRL_R + CTRL_L + CTRL_S + b"4" + CTRL_S + CTRL_R,
    "memory_store": header() + b"3" + CTRL_M + b"12" + BACK + MS + b"=" + MS,
    "point": header() + b"5+.=1.5.000",
    "backspace": header() + b"5" + BACK + b"-5" + BACK + BACK + F9 + BACK + F9 + F9,
    "change_sign": header() + b"12" + F9 + b"3" + F9 + b"=" + F9 + b"+",
    "clear_tape": header() + b"5+3=" + CTRL_T + b"4=",
    "sign_first": header() + F9 + b"5",
    "fixed_point": header(decimals=-2) + b"537" + BACK + DELETE + F9 + b"53+1=",
    "fixed_point_4": header(decimals=-4) + b"123456" + BACK * 7 + b"9.5" + BACK,
    "general": header(decimals=0) + b"1/3=" + ESC + b"0.0001=0.00001=" + ESC + b"2.50=",
    "decimals_25": header(decimals=25) + b"2/3=",
    "decimals_18": header(decimals=18) + b"2/3=1+",
    "after_ce_equals": header() + b"5+" + DELETE + b"=",
    "keys_modifiers": header() + b"1+2" + SHIFT_ENTER + b"3" + SHIFT_DELETE + ALT_ENTER + b"R" + ENTER,
    "every_button": header() + bytes(range(0x80, 0x9E)) + bytes(range(0x9D, 0x7F, -1)),
    "error_then_edit": header() + b"1/0=" + BACK + b"." + F9 + DELETE + b"7+1=",
    "long_entry": header(width=10) + b"123456789012345678901234567890+1=",
    # Failures at the edge of the range
    "long_digits": header() + nines(1100) + b"+",
    "recall_exponent_overflow": header(decimals=0) + b"9" * 30 + b"*=" * 9 + recall(1) + b"9+" + recall(1) + b"=",
    "overflow_square": header(decimals=0) + nines(600) + b"*=*=*=*=",
    "memory_overflow": header() + nines(600) + b"*=*=*=*" + b"9" * 131 + b"=" + CTRL_P * 15 + CTRL_R,
    "tiny_reciprocal": header(decimals=0) + b"0." + b"0" * 40 + b"1*=*=*=*=*=*=*=*=r",
    "underflow": header(decimals=0) + b"0." + run(b"0", 200) + b"1*=*=*=*=",
    # Paste and window text
    "paste_thousands": header() + paste(b"1,234.50 + 2\r\n= total") + CTRL_C + CTRL_V,
    "paste_minus_first": header() + paste(b"-5+3="),
    "paste_comma_locale": header(comma=True) + paste(b"1,5+2.5=") + b"1,5",
    "paste_noise": header() + paste("x 12 \u20ac\u00d7 3 @r\t=\x1b".encode()),
    "paste_empty": header() + b"12" + paste(b""),
    "set_text": header() + set_text(b"12+3\x1b4=") + set_text(b"") + set_text(b"7\x00+1"),
    "set_text_paste": header() + b"42" + CTRL_C + set_text(b"1+\x16=\x03\x16"),
    # Tape
    "recall_entry": header() + b"12.5+" + recall(0) + b"=",
    "recall_operand": header() + b"3+" + ESC + b"8-" + recall(2) + b"=",
    "recall_others": header() + b"5+3=" + recall(0) + recall(1) + recall(2) + recall(40) + recall(255),
    "recall_count": header() + b"1+" * 7 + b"=" + recall(2) + b"+",
    "refit": header() + b"12.5+-3+=" + width(15) + width(20) + width(40) + width(2) + width(0) + width(20),
    "refit_zero_width": header(width=0) + b"5+3=" + ESC + width(10) + b"1=" + width(0) + b"2+" + ESC,
    "refit_long_line": header(width=8) + b"-123456789+0.5+=" + width(30) + width(4) + width(30),
    "empty_separator_reaches_top": header(decimals=-2, width=0, item_count=False) + b"2.5" + ESC + b"50=" + ESC
    + b"5" + b"\x88" * 50,
    "empty_entry_narrowed": header() + b"5-" + b"\xa0\x83" + b"-=" + width(1) + width(30),
    "entry_becomes_separator": header(width=8) + b"5-" + b"\xa0\x83" + b"-=" + width(1) + width(30) + width(8)
    + width(0) + b"1+",
    "clear_lines": header() + b"1+2=" + CLEAR_LINES + b"3=" + CT + CLEAR_CALC + b"4+",
    "many_lines": header(equals_sep=True) + b"1+" * 40 + b"=" + ESC * 2 + b"=" * 3,
    "options_changed": header() + b"1+2" + b"\xa8\x02" + b"=10%" + b"\xa8\x01" + b"=" + decimals(0) + b"3=",
}


def cli(*args, stdin=None, comma=False, live=False, reads=0):
    """A command-line seed: the arguments, then standard input after 0xFF when there is one."""
    data = bytes([(1 if comma else 0) | (2 if live else 0), reads])
    data += b"".join(arg.encode() + b"\x00" for arg in args)
    if stdin is not None:
        data += b"\xff" + stdin.encode()
    return data


CLI_SEEDS = {
    "keys": cli("5+3="),
    "keys_joined": cli("5+", "3", "=", "--display"),
    "names": cli("{CT}{Back}{CE}{C}{MC}{MR}{MS}{M+}{M-}{Sqrt}{1/x}{+/-}{Enter}{Esc}{Del}{F9}"),
    "name_across_arguments": cli("2{Sq", "rt}="),
    "bad_name": cli("5{Nope}"),
    "unclosed_name": cli("5+{Sqrt"),
    "comment_in_keys": cli("5+ # 7", "3="),
    "comment_in_name": cli("{Sq#rt}"),
    "options": cli("-d", "+5", "-w12", "--separator==", "--separate-percent", "--no-item-count", "200+10%="),
    "decimals_negative": cli("-d-2", "--display", "537{Back}"),
    "prefixes": cli("--wid=8", "--dec=0", "--disp", "1/3="),
    "ambiguous": cli("--s", "1"),
    "double_dash": cli("--", "-5=", "--total"),
    "help": cli("--help"),
    "version": cli("--version"),
    "exclusive_outputs": cli("--total", "--display"),
    "csv": cli("--csv", "5+3=", "{C}", "1,5*2="),
    "decimal_point": cli("--decimal-point=,", "--total", "1.234,56+1,234.56="),
    "two_marks_comma_locale": cli("--total", "1.234,56+1,234.56=", comma=True),
    "error_display": cli("--total", "5/0="),
    "stdin_lines": cli(stdin="5+\n3\n\n=\n"),
    "stdin_display": cli("--display", stdin="5+\n3{Bad}9=\n3=\n"),
    "stdin_comments": cli(stdin="# a sum\n5+ # 7=\n3=#\n"),
    "stdin_crlf": cli("--sum", stdin="10\r\n20\r\n"),
    "sum_stdin": cli("--sum", stdin="10\n20.5\n\n# note\n30\n-4\n+2\n2*\n3\n=\n5\n", reads=2),
    "sum_total": cli("-s", "--total", stdin="food 10\ntea 5.5\n1.\n"),
    "sum_arguments": cli("-s", "--csv", "--", "10", "-2", "+3", "4*"),
    "sum_errors": cli("-s", stdin="5/0\n3\n"),
    "sum_comma": cli("-s", "--total", stdin="1.234,56\n1,234.56\n", comma=True),
    "long_line_pieces": cli("--total", stdin="1+" * 300 + "{Bad}\n7=\n", reads=3),
    "long_run": cli("--total", stdin="1." + "234" * 200 + ",5+1=\n", comma=True, reads=5),
    "long_name": cli(stdin="{" + "a" * 300 + "}\n{" + "b" * 300 + "\n"),
    "live": cli("--display", stdin="1+\n2=\n", live=True),
    "control_characters": cli(stdin="5\x1b7+\x0c\x10\x12\x13\x14\x08=\n"),
}


def write(corpus, seeds):
    # Only its own seeds are written: seeds added by hand (a fuzzer's finding kept) stay.
    corpus.mkdir(exist_ok=True)
    for name, data in seeds.items():
        (corpus / name).write_bytes(data)


def main():
    write(CORPUS, SEEDS)
    write(CLI_CORPUS, CLI_SEEDS)


if __name__ == "__main__":
    main()
