// The session's endpoints and the bodies it sends and receives.
import type { User } from '../shapes';

export const authPaths = {
  login: '/api/auth/login',
  register: '/api/auth/register',
  me: '/api/auth/me',
} as const;

export interface LoginRequest {
  email: string;
  password: string;
}

export interface LoginResponse {
  access_token: string;
  user: User;
}

export interface RegisterRequest {
  email: string;
  password: string;
  full_name: string;
}

/** Unlike sign-in, registration answers with the user's fields beside the token. */
export interface RegisterResponse {
  access_token: string;
  id: string;
  email: string;
  full_name: string;
}
