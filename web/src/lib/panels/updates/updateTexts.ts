// The texts of the update boxes. Two line breaks leave an empty line between the parts.

export interface MessageBox {
  message: string;
  title: string;
  kind: 'info' | 'error';
}

export interface QuestionBox extends MessageBox {
  yesButtonLabel: string;
  noButtonLabel: string;
}

/** Errors arrive as the command's text; anything else is shown as its text too. */
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

export function relaunchQuestion(version: string): QuestionBox {
  return {
    message: `VYR Studio ${version} has been downloaded and is ready to install.\n\nRelaunch now to apply the update?`,
    title: 'Update Ready',
    kind: 'info',
    yesButtonLabel: 'Relaunch',
    noButtonLabel: 'Later'
  };
}

export function installFailure(error: unknown): MessageBox {
  return {
    message: `Failed to install update:\n\n${errorText(error)}`,
    title: 'Update Error',
    kind: 'error'
  };
}

export function checkFailure(error: unknown): MessageBox {
  return {
    message: `Failed to check for updates:\n\n${errorText(error)}`,
    title: 'Update Error',
    kind: 'error'
  };
}

export const upToDate: MessageBox = {
  message: 'VYR Studio is up to date.',
  title: 'No Updates Available',
  kind: 'info'
};
