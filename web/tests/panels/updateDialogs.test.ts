import { describe, expect, it } from 'vitest';
import {
  createUpdateDialogs,
  type UpdateDialogs
} from '../../src/lib/panels/updates/updateDialogs';

type Call = [string, Record<string, unknown> | undefined];

/** A bridge whose answers are scripted per command; every call is recorded. */
type Answers = Record<string, (args?: Record<string, unknown>) => unknown>;

function fakeBridge(answers: Answers): { calls: Call[]; dialogs: UpdateDialogs } {
  const calls: Call[] = [];
  const invoke = async (cmd: string, args?: Record<string, unknown>): Promise<unknown> => {
    calls.push([cmd, args]);
    const answer = answers[cmd];
    if (!answer) throw new Error(`unexpected ${cmd}`);
    return answer(args);
  };
  return { calls, dialogs: createUpdateDialogs(invoke) };
}

function rejectWith(text: string): () => Promise<never> {
  return () => Promise.reject(text);
}

const RELAUNCH = {
  message:
    'VYR Studio 1.2.0 has been downloaded and is ready to install.\n\nRelaunch now to apply the update?',
  title: 'Update Ready',
  kind: 'info',
  yesButtonLabel: 'Relaunch',
  noButtonLabel: 'Later'
};

describe('the Relaunch question', () => {
  it('"Later" leaves the update pending: nothing is installed', async () => {
    const { calls, dialogs } = fakeBridge({ 'plugin:dialog|ask': () => false });
    await dialogs.onUpdateReady('1.2.0');
    expect(calls).toEqual([['plugin:dialog|ask', RELAUNCH]]);
  });

  it('"Relaunch" installs; a failed install shows its error', async () => {
    const { calls, dialogs } = fakeBridge({
      'plugin:dialog|ask': () => true,
      install_update: rejectWith('No downloaded update is pending. Try checking for updates again.'),
      'plugin:dialog|message': () => null
    });
    await dialogs.onUpdateReady('1.2.0');
    expect(calls.map(([cmd]) => cmd)).toEqual([
      'plugin:dialog|ask',
      'install_update',
      'plugin:dialog|message'
    ]);
    expect(calls[2][1]).toEqual({
      message:
        'Failed to install update:\n\nNo downloaded update is pending. Try checking for updates again.',
      title: 'Update Error',
      kind: 'error'
    });
  });

  it('a failing box outside the manual check is dropped silently', async () => {
    const { dialogs } = fakeBridge({ 'plugin:dialog|ask': rejectWith('no dialogs') });
    await expect(dialogs.onUpdateReady('1.2.0')).resolves.toBeUndefined();
  });
});

describe('a failed start-up check', () => {
  it('shows the check-failure message with the error text', async () => {
    const { calls, dialogs } = fakeBridge({ 'plugin:dialog|message': () => null });
    await dialogs.onUpdateError('manifest unreachable');
    expect(calls).toEqual([
      [
        'plugin:dialog|message',
        {
          message: 'Failed to check for updates:\n\nmanifest unreachable',
          title: 'Update Error',
          kind: 'error'
        }
      ]
    ]);
  });
});

describe('the manual check', () => {
  it('says so when there is no update', async () => {
    const { calls, dialogs } = fakeBridge({
      check_for_updates: () => null,
      'plugin:dialog|message': () => null
    });
    await dialogs.onCheckForUpdates();
    expect(calls).toEqual([
      ['check_for_updates', undefined],
      [
        'plugin:dialog|message',
        { message: 'VYR Studio is up to date.', title: 'No Updates Available', kind: 'info' }
      ]
    ]);
  });

  it.each<[string, Answers, string]>([
    ['the check', { check_for_updates: rejectWith('timed out') }, 'timed out'],
    [
      'the question',
      { check_for_updates: () => '1.2.0', 'plugin:dialog|ask': rejectWith('ask refused') },
      'ask refused'
    ]
  ])('reports a failure of %s as a failed check', async (_, answers, text) => {
    const messages: unknown[] = [];
    const { dialogs } = fakeBridge({
      ...answers,
      'plugin:dialog|message': (args) => messages.push(args?.message)
    });
    await dialogs.onCheckForUpdates();
    expect(messages).toEqual([`Failed to check for updates:\n\n${text}`]);
  });

  it.each([
    ['after the result', 'result-first'],
    ['before the result', 'event-first']
  ])('asks once when its own "update:ready" arrives %s', async (_, order) => {
    let finishCheck!: (v: string) => void;
    const { calls, dialogs } = fakeBridge({
      check_for_updates: (): Promise<unknown> => new Promise((resolve) => (finishCheck = resolve)),
      'plugin:dialog|ask': () => false
    });
    const check = dialogs.onCheckForUpdates();
    await Promise.resolve();
    if (order === 'event-first') {
      await dialogs.onUpdateReady('1.2.0');
      finishCheck('1.2.0');
      await check;
    } else {
      finishCheck('1.2.0');
      await check;
      await dialogs.onUpdateReady('1.2.0');
    }
    expect(calls.filter(([cmd]) => cmd === 'plugin:dialog|ask')).toHaveLength(1);
    // A later announcement, or a new check, asks again.
    await dialogs.onUpdateReady('1.2.0');
    expect(calls.filter(([cmd]) => cmd === 'plugin:dialog|ask')).toHaveLength(2);
  });
});
