export type KeyCommand =
  | 'undo'
  | 'redo'
  | 'zoomIn'
  | 'zoomOut'
  | 'fitViewport'
  | 'togglePanel'
  | 'toggleLibrary'
  | 'save'
  | 'saveAs'
  | 'open'
  | 'new';

type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey'>;

/** The window key table: which command a press runs, compared by key value, case-sensitively. */
export function keyCommandFor(press: KeyPress): KeyCommand | null {
  if (!press.ctrlKey && !press.metaKey) return null;
  const shift = press.shiftKey;
  switch (press.key) {
    case 'z':
      return shift ? 'redo' : 'undo';
    case 'Z':
      return 'redo';
    case '=':
      return 'zoomIn';
    case '-':
      return 'zoomOut';
    case '0':
      return 'fitViewport';
    case '\\':
      return 'togglePanel';
    case 'L':
      return shift ? 'toggleLibrary' : null;
    case 's':
      return shift ? null : 'save';
    case 'S':
      return shift ? 'saveAs' : null;
    case 'o':
      return 'open';
    case 'n':
      return 'new';
    default:
      return null;
  }
}
