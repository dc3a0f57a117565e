// The text of a document file. Documents are UTF-8; files from older modelers may hold a
// legacy encoding that their XML declaration names, and reading those as UTF-8 would turn
// every accented letter into U+FFFD.

const WS = '[ \\t\\r\\n]';
const DECLARED_ENCODING = new RegExp(
  `^<\\?xml${WS}+version${WS}*=${WS}*(["'])[^"']*\\1${WS}+encoding${WS}*=${WS}*(["'])([A-Za-z][A-Za-z0-9._-]*)\\2`
);

/** The encoding the XML declaration at the very start of the bytes names, if any. */
export function declaredEncoding(bytes: Uint8Array): string | null {
  // The declaration is ASCII in every encoding it can name here; 0x80 and up never match.
  const head = String.fromCharCode(...bytes.subarray(0, 256));
  return DECLARED_ENCODING.exec(head)?.[3] ?? null;
}

function legacyDecoder(label: string): TextDecoder | null {
  let decoder: TextDecoder;
  try {
    decoder = new TextDecoder(label);
  } catch {
    return null;
  }
  // UTF-8 keeps its replacement characters; UTF-16 could not have been declared in ASCII; the
  // "replacement" decoder would make the whole file one U+FFFD.
  return ['utf-8', 'utf-16le', 'utf-16be', 'replacement'].includes(decoder.encoding) ? null : decoder;
}

/**
 * UTF-8 (a leading byte-order mark dropped, ill-formed sequences as U+FFFD), unless the bytes
 * are not valid UTF-8, carry no byte-order mark and declare an encoding the web view decodes.
 */
export function decodeDocumentBytes(bytes: Uint8Array): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    // not UTF-8: look at the declaration
  }
  const hasByteOrderMark = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf;
  const label = hasByteOrderMark ? null : declaredEncoding(bytes);
  const decoder = (label && legacyDecoder(label)) || new TextDecoder('utf-8');
  return decoder.decode(bytes);
}
