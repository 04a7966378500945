"""The bytes the speech engine expects for a finished text."""

ENGINE_ENCODING = "koi8_r"


def engine_bytes(finished_text: str) -> bytes:
    """`finished_text` (the result of finish_after_rulex) in KOI8-R, as a
    "speakText" command carries it. A character KOI8-R lacks raises
    UnicodeEncodeError with its position: the text was not finished."""
    return finished_text.encode(ENGINE_ENCODING)
