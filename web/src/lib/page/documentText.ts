// The text of a document file. Documents are UTF-8; XML readers must also accept UTF-16, which
// a UTF-16 file names by its byte-order mark. Files from older modelers may hold a legacy
// encoding that their XML declaration names, and reading those as UTF-8 would turn every
// accented letter into U+FFFD.

const WS = '[ \\t\\r\\n]';
const DECLARED_ENCODING = new RegExp(
  `^<\\?xml${WS}+version${WS}*=${WS}*(["'])[^"']*\\1${WS}+encoding${WS}*=${WS}*(["'])([A-Za-z][A-Za-z0-9._-]*)\\2`
);

/** The encoding the XML declaration at the very start of the bytes names, if any. */
export function declaredEncoding(bytes: Uint8Array): string | null {
  // The declaration is ASCII in every encoding it can name here; 0x80 and up never match.
  // Only the head: spreading a whole file into one call overflows the stack.
  const head = String.fromCharCode(...bytes.subarray(0, 256));
  return DECLARED_ENCODING.exec(head)?.[3] ?? null;
}

function utf16ByByteOrderMark(bytes: Uint8Array): string | null {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return 'utf-16le';
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return 'utf-16be';
  return null;
}

function legacyDecoder(label: string): TextDecoder | null {
  let decoder: TextDecoder;
  try {
    // Refuses unknown labels, and those of the "replacement" encoding, which would make the
    // whole file one U+FFFD.
    decoder = new TextDecoder(label);
  } catch {
    return null;
  }
  // A declaration readable as ASCII is not UTF-16, whatever it says.
  return decoder.encoding.startsWith('utf-16') ? null : decoder;
}

/**
 * UTF-16 when a UTF-16 byte-order mark leads; otherwise UTF-8 (a leading byte-order mark
 * dropped, ill-formed sequences as U+FFFD), unless the bytes are not valid UTF-8 and declare an
 * encoding the web view decodes. Byte-order marks are not part of the text.
 */
export function decodeDocumentBytes(bytes: Uint8Array): string {
  const utf16 = utf16ByByteOrderMark(bytes);
  if (utf16) return new TextDecoder(utf16).decode(bytes);
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    // not UTF-8: look at the declaration
  }
  const label = declaredEncoding(bytes);
  const decoder = (label && legacyDecoder(label)) || new TextDecoder('utf-8');
  return decoder.decode(bytes);
}
