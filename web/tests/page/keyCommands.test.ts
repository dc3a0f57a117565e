import { describe, expect, it } from 'vitest';
import { keyCommandFor } from '../../src/lib/page/keyCommands';

const press = (key: string, mods: string) => ({
  key,
  ctrlKey: mods.includes('ctrl'),
  metaKey: mods.includes('meta'),
  shiftKey: mods.includes('shift')
});

describe('the window key table', () => {
  it.each([
    ['z', 'ctrl', 'undo'],
    ['z', 'meta', 'undo'],
    ['z', 'ctrl shift', 'redo'],
    ['Z', 'ctrl shift', 'redo'],
    ['Z', 'ctrl', 'redo'], // Caps Lock on
    ['=', 'ctrl', 'zoomIn'],
    ['-', 'ctrl', 'zoomOut'],
    ['0', 'meta', 'fitViewport'],
    ['\\', 'ctrl', 'togglePanel'],
    ['L', 'ctrl shift', 'toggleLibrary'],
    ['s', 'ctrl', 'save'],
    ['S', 'ctrl shift', 'saveAs'],
    ['o', 'ctrl', 'open'],
    ['n', 'meta', 'new']
  ])('%s with %s runs %s', (key, mods, command) => {
    expect(keyCommandFor(press(key, mods))).toBe(command);
  });

  it.each([
    ['z', ''],
    ['s', 'shift'],
    ['S', 'ctrl'], // Caps Lock without Shift
    ['s', 'ctrl shift'],
    ['l', 'ctrl'],
    ['l', 'ctrl shift'],
    ['L', 'ctrl'],
    ['+', 'ctrl'],
    ['y', 'ctrl'],
    ['N', 'ctrl shift']
  ])('%s with "%s" runs nothing', (key, mods) => {
    expect(keyCommandFor(press(key, mods))).toBeNull();
  });
});
