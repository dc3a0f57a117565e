import type { HandleClientError } from '@sveltejs/kit';

// Unexpected errors go to the web view's console; the error page shows the message.
export const handleError: HandleClientError = ({ error, message }) => {
  console.error(error);
  return { message };
};
